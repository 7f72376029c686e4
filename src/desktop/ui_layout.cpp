/*
 * Flattens the canvas trees into one list in which a later entry is drawn over an earlier one.
 * place() sorts the enabled canvases and walks each with collect(), which converts rectangles to
 * window coordinates and hands the dimmed state down the tree. topmostInteractive() reads the same
 * list from the back, so hit testing agrees with the drawing order. The entries hold raw element
 * pointers, so a list must not outlive the elements it was made from.
 */
#include "desktop/ui_layout.h"

#include <algorithm>

namespace desktop {

namespace {

struct Scale {
  float x = 1, y = 1;
};

// An axis whose reference size is 0 or less keeps scale 1. A 1280x720 reference in a 1920x720
// window gives 1.5 across and 1 down, so shapes stretch.
Scale canvasScale(const engine::Canvas& canvas, engine::Vec2 windowSize) {
  Scale s;
  if (canvas.referenceSize.x > 0) s.x = windowSize.x / canvas.referenceSize.x;
  if (canvas.referenceSize.y > 0) s.y = windowSize.y / canvas.referenceSize.y;
  return s;
}

engine::Rect scaled(engine::Rect r, Scale s) {
  return {r.x * s.x, r.y * s.y, r.w * s.x, r.h * s.y};
}

// For other element types it returns false and leaves kind unset, so callers must test the result
// first.
bool kindOf(const engine::UiElement& e, UiKind& kind) {
  if (dynamic_cast<const engine::Label*>(&e))
    kind = UiKind::Label;
  else if (dynamic_cast<const engine::Image*>(&e))
    kind = UiKind::Image;
  else if (dynamic_cast<const engine::Button*>(&e))
    kind = UiKind::Button;
  else if (dynamic_cast<const engine::Slider*>(&e))
    kind = UiKind::Slider;
  else if (dynamic_cast<const engine::Toggle*>(&e))
    kind = UiKind::Toggle;
  else if (dynamic_cast<const engine::InputField*>(&e))
    kind = UiKind::InputField;
  else
    return false;
  return true;
}

void collect(const engine::SceneObject& o, const engine::Canvas& canvas, Scale s, bool root, bool dimmed,
             std::vector<PlacedElement>& out) {
  if (!o.activeInHierarchy()) return;
  // A nested canvas is drawn in its own turn, by its own sort order.
  if (!root && o.component<engine::Canvas>()) return;
  // The flag is a by-value parameter: it reaches this object's own elements and its descendants,
  // but not its siblings.
  if (const auto* b = o.component<engine::Button>(); b && b->enabled() && !b->interactable) dimmed = true;
  for (auto& c : o.components()) {
    auto* e = dynamic_cast<engine::UiElement*>(c.get());
    UiKind kind;
    if (!e || !e->enabled() || !kindOf(*e, kind)) continue;
    out.push_back({e, kind, scaled(e->rect, s), s.y, dimmed});
  }
  for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), canvas, s, false, dimmed, out);
}

}  // namespace

bool isInteractive(UiKind kind) {
  return kind == UiKind::Button || kind == UiKind::Slider || kind == UiKind::Toggle ||
         kind == UiKind::InputField;
}

std::vector<PlacedElement> UiLayout::place(engine::World& world, engine::Vec2 windowSize) {
  std::vector<engine::Canvas*> canvases;
  for (auto* c : world.findComponents<engine::Canvas>())
    if (c->enabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
  std::vector<PlacedElement> out;
  for (auto* c : canvases) collect(c->object(), *c, canvasScale(*c, windowSize), true, false, out);
  return out;
}

int UiLayout::topmostInteractive(const std::vector<PlacedElement>& elements, engine::Vec2 point) {
  for (size_t i = elements.size(); i-- > 0;)
    if (isInteractive(elements[i].kind) && elements[i].rect.contains(point)) return static_cast<int>(i);
  return -1;
}

// Works whether or not the element and its canvas are enabled.
bool UiLayout::windowRect(const engine::UiElement& element, engine::Vec2 windowSize, engine::Rect& out) {
  const engine::Canvas* canvas = element.canvas();
  if (!canvas) return false;
  out = scaled(element.rect, canvasScale(*canvas, windowSize));
  return true;
}

}  // namespace desktop
