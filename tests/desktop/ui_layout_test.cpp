/*
 * Builds small scenes and checks the flat list that UiLayout::place makes of their UI elements.
 * The order of that list is the drawing order, so the same list answers which element is on top at
 * a point. Positions, sizes and the dimmed mark are worked out from the scene's current state at
 * each call, which lets the tests change an object and place again without stepping the world.
 */
#include "desktop/ui_layout.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

using desktop::UiLayout;
using enginetest::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the order of the list and gives one name per placed component, so an object that carries
// two of them appears twice.
std::vector<std::string> names(const std::vector<desktop::PlacedElement>& placed) {
  std::vector<std::string> out;
  out.reserve(placed.size());
  for (const auto& p : placed) out.push_back(p.element->object().name());
  return out;
}

TEST(UiLayout, CanvasesBySortOrderThenElementsInTreeOrderSkippingWhatIsOff) {
  TestWorld w;
  w.addScene("Menu", R"({"format": 1, "objects": [
    {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
      {"name": "Panel", "components": [{"type": "Image", "rect": [0, 0, 100, 100]}], "children": [
        {"name": "OnPanel", "components": [{"type": "Button", "rect": [10, 10, 50, 20]}]}]},
      {"name": "Closed", "active": false, "children": [
        {"name": "InClosed", "components": [{"type": "Label", "rect": [0, 0, 10, 10]}]}]},
      {"name": "Inner", "components": [{"type": "Canvas", "sortOrder": -10}], "children": [
        {"name": "InInner", "components": [{"type": "Label", "rect": [0, 0, 10, 10]}]}]},
      {"name": "Last", "components": [{"type": "Toggle", "rect": [0, 0, 10, 10]}]}]},
    {"name": "Back", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
      {"name": "Behind", "components": [{"type": "Label", "rect": [0, 0, 10, 10]}]}]},
    {"name": "Also", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
      {"name": "SameOrder", "components": [{"type": "InputField", "rect": [0, 0, 10, 10]}]}]}
  ]})");
  ASSERT_TRUE(w->loadScene("Menu"));
  w->step(kFrame);
  // Inner is a child of Front but sorts on its own order of -10, so its label comes first and is
  // not listed again with Front's elements. Back and Also share order 0 and keep their order in
  // the tree. Front, with 5, comes last, each parent before its children.
  EXPECT_EQ(names(UiLayout::place(*w, {1280, 720})),
            (std::vector<std::string>{"InInner", "Behind", "SameOrder", "Panel", "OnPanel", "Last"}));

  // Switching a panel's object off is all it takes to hide it; a disabled component is hidden on its own.
  w->findByPath("Front/Panel")->setActive(false);
  // Here the object stays active and just the component is disabled, the second of the two ways to
  // hide an element.
  w->findByPath("Also/SameOrder")->component<engine::InputField>()->setEnabled(false);
  // OnPanel goes together with Panel, although its own object was not switched off.
  EXPECT_EQ(names(UiLayout::place(*w, {1280, 720})), (std::vector<std::string>{"InInner", "Behind", "Last"}));
}

TEST(UiLayout, RectanglesScalePerAxisFromTheReferenceSize) {
  struct Case {
    engine::Vec2 reference, window;
    engine::Rect expected;
    // One factor serves both axes of the text, so letters are not stretched: it stays 1 when only
    // the window's width doubles.
    float fontScale;
  };
  // In the third case x and width double while y and height stay: 540 becomes 1080, 200 becomes
  // 400, and 560 and 70 are unchanged. In the last case both axes grow by 1920 / 640 = 3, so 540
  // becomes 1620.
  const Case cases[] = {
      {{1280, 720}, {1280, 720}, {540, 560, 200, 70}, 1},
      {{1280, 720}, {640, 360}, {270, 280, 100, 35}, 0.5f},
      {{1280, 720}, {2560, 720}, {1080, 560, 400, 70}, 1},
      {{640, 360}, {1920, 1080}, {1620, 1680, 600, 210}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    TestWorld w;
    auto* canvasObject = w->createObject("Canvas");
    canvasObject->addComponent<engine::Canvas>()->referenceSize = c.reference;
    auto* button = w->createObject("Press", canvasObject)->addComponent<engine::Button>();
    button->rect = {540, 560, 200, 70};
    auto placed = UiLayout::place(*w, c.window);
    // The canvas itself takes no entry in the list; the button is the one element placed.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].rect, c.expected);
    EXPECT_FLOAT_EQ(placed[0].scale, c.fontScale);
    // Asking for a single element has to give the same rectangle as placing the whole UI.
    engine::Rect direct;
    ASSERT_TRUE(UiLayout::windowRect(*button, c.window, direct));
    EXPECT_EQ(direct, c.expected);
  }
}

TEST(UiLayout, TheTopmostInteractiveElementUnderThePointerTakesIt) {
  TestWorld w;
  w.addScene("Stack", R"({"format": 1, "objects": [
    {"name": "Low", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
      {"name": "Under", "components": [{"type": "Button", "rect": [0, 0, 200, 100]}]},
      {"name": "Over", "components": [{"type": "Button", "rect": [100, 0, 200, 100]}]},
      {"name": "Caption", "components": [{"type": "Label", "rect": [0, 0, 300, 100]}]}]},
    {"name": "High", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
      {"name": "Popup", "components": [{"type": "Slider", "rect": [250, 50, 100, 100]}]}]}
  ]})");
  ASSERT_TRUE(w->loadScene("Stack"));
  w->step(kFrame);
  auto placed = UiLayout::place(*w, {1280, 720});
  struct Case {
    engine::Vec2 point;
    const char* expected;
  };
  // The points are in window pixels, which equal the scene's units at this window size. Popup
  // covers x 250 to 350 and y 50 to 150, so (275, 75) hits it, while (275, 25) lies above it and
  // falls to Over, which spans x 100 to 300.
  const Case cases[] = {
      {{50, 50}, "Under"},   // only the first button is there; the label over it takes no input
      {{150, 50}, "Over"},   // the later sibling covers the earlier one
      {{275, 75}, "Popup"},  // a canvas with a higher sort order covers both
      {{275, 25}, "Over"},  {{500, 500}, nullptr},  // nothing there
  };
  for (const auto& c : cases) {
    // The result is an index into placed, or -1 when no interactive element lies under the point,
    // so it holds only for the list it was asked about.
    int i = UiLayout::topmostInteractive(placed, c.point);
    if (!c.expected) {
      EXPECT_EQ(i, -1);
      continue;
    }
    ASSERT_GE(i, 0) << c.expected;
    EXPECT_EQ(placed[static_cast<size_t>(i)].element->object().name(), c.expected);
  }
}

TEST(UiLayout, WhatSitsOnAButtonThePlayerCannotUseReadsAsDisabled) {
  TestWorld w;
  w.addScene("Levels", R"({"format": 1, "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Open", "components": [{"type": "Button", "rect": [0, 0, 50, 50]}], "children": [
        {"name": "OpenText", "components": [{"type": "Label", "rect": [0, 0, 50, 50]}]}]},
      {"name": "Locked", "components": [{"type": "Image", "rect": [60, 0, 50, 50]},
        {"type": "Button", "rect": [60, 0, 50, 50], "interactable": false}], "children": [
        {"name": "Number", "components": [{"type": "Label", "rect": [60, 0, 50, 50]}], "children": [
          {"name": "Deeper", "components": [{"type": "Label", "rect": [60, 0, 50, 50]}]}]}]},
      {"name": "After", "components": [{"type": "Label", "rect": [120, 0, 50, 50]}]}]}
  ]})");
  ASSERT_TRUE(w->loadScene("Levels"));
  w->step(kFrame);
  std::vector<std::string> dimmed;
  for (auto& p : UiLayout::place(*w, {1280, 720}))
    if (p.dimmed) dimmed.push_back(p.element->object().name());
  // Locked is there twice because its Image and its Button are both placed, and the Image dims
  // with the Button on the same object. The state passes down through Number to Deeper, but not to
  // the siblings Open and After.
  EXPECT_EQ(dimmed, (std::vector<std::string>{"Locked", "Locked", "Number", "Deeper"}));

  // Once the level is reached its text reads as usable again.
  w->findByPath("Canvas/Locked")->component<engine::Button>()->interactable = true;
  // No step is needed in between, as the mark follows the button's interactable flag at the time
  // of the call.
  for (auto& p : UiLayout::place(*w, {1280, 720})) EXPECT_FALSE(p.dimmed) << p.element->object().name();
}

}  // namespace
