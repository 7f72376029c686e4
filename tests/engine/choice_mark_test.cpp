/*
 * Checks that a button's selected flag follows a stored preference or the quality level in force.
 * Each test builds a one-button scene with the mark component given as JSON, changes the
 * preferences or the render settings, steps the world and reads the flag back. A test steps a
 * frame after each change before it looks at the button.
 */
#include "engine/choice_mark.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/prefs.h"
#include "engine/render.h"

using enginetest::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One button per case, each marked by a StoredChoiceMark of its own.
struct MarkedButton {
  TestWorld w;
  // The mark is spliced in as raw text after the Button in the same component list, so it must be
  // one complete JSON object. The constructor only stores the scene text; nothing is loaded before
  // open().
  explicit MarkedButton(const std::string& mark) {
    w.addScene("Menu", R"({"format": 1, "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Choice", "components": [{"type": "Button"}, )" +
                           mark + "]}]}]}");
  }
  // The scene comes in at the end of the first frame; its marks run from the next one on.
  void open() {
    ASSERT_TRUE(w->loadScene("Menu"));
    w->step(kFrame);
  }
  // Call this only after open(): the path leads to an object only once the scene is in, and the
  // results of both lookups are used unchecked.
  bool selected() { return w->findByPath("Canvas/Choice")->component<engine::Button>()->selected; }
};

TEST(StoredChoiceMark, MarksTheButtonWhoseValueIsStored) {
  struct Case {
    const char* what;
    const char* mark;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*store)(engine::Prefs&);
    bool selected;
  };
  const Case cases[] = {
      {"the stored int", R"({"type": "StoredChoiceMark", "key": "MapSelected", "value": "2"})",
       [](engine::Prefs& p) { p.setInt("MapSelected", 2); }, true},
      {"another int", R"({"type": "StoredChoiceMark", "key": "MapSelected", "value": "2"})",
       [](engine::Prefs& p) { p.setInt("MapSelected", 1); }, false},
      {"the default choice while the key is absent",
       R"({"type": "StoredChoiceMark", "key": "MapSelected", "value": "0", "chosenWhenAbsent": true})",
       [](engine::Prefs&) {}, true},
      {"another choice while the key is absent", R"({"type": "StoredChoiceMark", "key": "MapSelected",
       "value": "0"})",
       [](engine::Prefs&) {}, false},
      {"a stored zero is not the absent key",
       R"({"type": "StoredChoiceMark", "key": "MapSelected", "value": "1", "chosenWhenAbsent": true})",
       [](engine::Prefs& p) { p.setInt("MapSelected", 0); }, false},
      // A stored text under an int key reads as the default: it must not pass for any value.
      {"a key of another type", R"({"type": "StoredChoiceMark", "key": "MapSelected", "value": "0"})",
       [](engine::Prefs& p) { p.setString("MapSelected", "x"); }, false},
      {"the stored text, compared exactly",
       R"({"type": "StoredChoiceMark", "key": "SteeringType", "keyType": "string", "value": "Wheel"})",
       [](engine::Prefs& p) { p.setString("SteeringType", "Wheel"); }, true},
      {"text in another letter case",
       R"({"type": "StoredChoiceMark", "key": "SteeringType", "keyType": "string", "value": "Wheel"})",
       [](engine::Prefs& p) { p.setString("SteeringType", "wheel"); }, false},
      {"the stored float",
       R"({"type": "StoredChoiceMark", "key": "RenderScale", "keyType": "float", "value": "0.75"})",
       [](engine::Prefs& p) { p.setFloat("RenderScale", 0.75f); }, true},
      {"another float",
       R"({"type": "StoredChoiceMark", "key": "RenderScale", "keyType": "float", "value": "0.75"})",
       [](engine::Prefs& p) { p.setFloat("RenderScale", 2.0f); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new world. The cases with an absent key expect MapSelected to be missing
    // although earlier ones stored it; a leftover 1 would turn "the default choice" from marked to
    // unmarked.
    MarkedButton b(c.mark);
    // Stored before the scene loads, so the mark finds the value on its first run, in the step
    // after open().
    c.store(b.w->prefs());
    b.open();
    b.w->step(kFrame);
    EXPECT_EQ(b.selected(), c.selected);
  }
}

// The scene stays loaded throughout, so the mark has to pick up each change by itself. With value
// 3 it goes from unmarked (no key, no chosenWhenAbsent) to marked at 3 and back to unmarked at 4.
TEST(StoredChoiceMark, FollowsAChoiceMadeWhileTheMenuIsOpen) {
  MarkedButton b(R"({"type": "StoredChoiceMark", "key": "CurrentParkingLevel", "value": "3"})");
  b.open();
  b.w->step(kFrame);
  EXPECT_FALSE(b.selected());
  b.w->prefs().setInt("CurrentParkingLevel", 3);
  b.w->step(kFrame);
  EXPECT_TRUE(b.selected());
  b.w->prefs().setInt("CurrentParkingLevel", 4);
  b.w->step(kFrame);
  EXPECT_FALSE(b.selected());
}

// The key is absent and chosenWhenAbsent is true, which would normally select the button. That it
// stays unselected shows that the unreadable value outweighs the default.
TEST(StoredChoiceMark, AValueThatCannotBeComparedIsAnErrorAndMarksNothing) {
  MarkedButton b(
      R"({"type": "StoredChoiceMark", "key": "Shadows", "value": "four", "chosenWhenAbsent": true})");
  b.open();
  b.w->step(kFrame);
  EXPECT_FALSE(b.selected());
  auto errors = b.w->log().texts(engine::LogLevel::Error);
  // Fatal, because the next check indexes the first error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "StoredChoiceMark on 'Canvas/Choice' cannot compare 'four' as int; the button is never marked.");
}

// This mark compares with the renderer's level and not with a preference, and its value is a JSON
// number where StoredChoiceMark takes text.
TEST(QualityChoiceMark, MarksTheButtonOfTheQualityLevelInForce) {
  MarkedButton b(R"({"type": "QualityChoiceMark", "value": 1})");
  b.open();
  b.w->render().setQualityLevel(1, true);
  b.w->step(kFrame);
  EXPECT_TRUE(b.selected());
  b.w->render().setQualityLevel(2, true);
  b.w->step(kFrame);
  EXPECT_FALSE(b.selected());
}

}  // namespace
