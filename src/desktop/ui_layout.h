#pragma once
// Where the UI model's elements land in the window and in which order they are drawn: active canvases by sort
// order (ties keep scene order), each canvas's elements in tree order, so that later siblings and children
// cover what came before. Rectangles are scaled per axis from the canvas's reference size to the window.
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"

namespace desktop {

enum class UiKind { Label, Image, Button, Slider, Toggle, InputField };

struct PlacedElement {
  engine::UiElement* element = nullptr;
  UiKind kind = UiKind::Label;
  // In window coordinates, origin at the top left.
  engine::Rect rect;
  // Window units per reference unit, vertically: font sizes scale with it.
  float scale = 1;
  // On or inside a button the player cannot use: its text reads as disabled too.
  bool dimmed = false;
};

// Elements that take pointer input: the topmost one under the pointer gets it.
bool isInteractive(UiKind kind);

class UiLayout {
 public:
  // Every active, enabled element of every active, enabled canvas, in drawing order.
  static std::vector<PlacedElement> place(engine::World& world, engine::Vec2 windowSize);
  // The index of the last-drawn interactive element containing `point`, or -1.
  static int topmostInteractive(const std::vector<PlacedElement>& elements, engine::Vec2 point);
  // One element's rectangle in the window; false when it sits on no canvas.
  static bool windowRect(const engine::UiElement& element, engine::Vec2 windowSize, engine::Rect& out);
};

}  // namespace desktop
