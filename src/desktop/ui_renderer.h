#pragma once
// Draws the UI model with Dear ImGui and turns the player's pointer and typing into UI events: a click, a
// drag or typed text is posted to the world (World::postUiEvent), so that it reaches the game in the UI phase
// of the next frame, never in the middle of drawing.
#include "desktop/ui_fonts.h"
#include "desktop/ui_layout.h"
#include "engine/world.h"

namespace desktop {

class UiRenderer {
 public:
  explicit UiRenderer(const UiFonts& fonts) : fonts_(fonts) {}
  // Call between ImGui::NewFrame() and ImGui::Render(); `pointer` is where ImGui sees the mouse this frame.
  void draw(engine::World& world, engine::Vec2 displaySize, engine::Vec2 pointer);

 private:
  void label(const engine::Label& l, const PlacedElement& p, ImDrawList& dl);
  void image(const engine::Image& i, const PlacedElement& p, ImDrawList& dl);
  void button(engine::World& world, engine::Button& b, const PlacedElement& p, ImDrawList& dl, bool hot);
  void slider(engine::World& world, engine::Slider& s, const PlacedElement& p, ImDrawList& dl, bool hot);
  void toggle(engine::World& world, engine::Toggle& t, const PlacedElement& p, ImDrawList& dl, bool hot);
  void inputField(engine::World& world, engine::InputField& f, const PlacedElement& p, bool hot);
  void text(ImDrawList& dl, const std::string& s, float pixels, engine::Rect r, const std::string& alignment,
            ImU32 color);

  const UiFonts& fonts_;
};

}  // namespace desktop
