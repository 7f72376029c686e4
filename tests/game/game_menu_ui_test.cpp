/*
 * Opens a small driving level around one GameMenuUI component and checks what its start-up and its
 * button methods do to the mobile input, the gearbox, the on-screen controls, the renderer and the
 * preferences. Menu writes the preferences before it opens the scene, so opening a second Menu
 * with a key already stored plays the part of the player's next visit. The choices() table pairs
 * button methods with their expected effects, and expectApplied() checks a world against one row
 * whether the effect came from a press or from start-up. Control names tie the scene text, the
 * table and the checks together, so a renamed control has to change in all three.
 */
#include "game/driving/game_menu_ui.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/mobile_input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/vehicle_changer.h"
#include "game/game_fixture.h"

namespace {

using engine::TransmissionType;

// These names serve as child names under Canvas and as the strings in Choice's on and off lists.
// expectApplied() walks this array, so a control left out of it is never checked.
const char* kControls[] = {"Left", "Right", "Wheel", "Gas", "Brake", "Shifters"};

// The on-screen controls all start `controlsOn`; the mobile input starts at the given sources. With
// `spawn` off the vehicle spawner's object is off, as in a parking or transport level.
std::string menuScene(bool controlsOn, int steering, int throttle, bool spawn = true) {
  std::string controls;
  // The comma goes in front of each entry but the first, which the empty string marks. The result
  // is a bare list of objects, because the children brackets are written in the scene text below.
  for (const char* c : kControls)
    controls += std::string(controls.empty() ? "" : ", ") + R"({"name": ")" + c + R"(", "active": )" +
                (controlsOn ? "true" : "false") + "}";
  return R"({"format": 1, "objects": [
    {"name": "Input", "components": [{"type": "MobileInput", "steeringSource": )" +
         std::to_string(steering) + R"(, "throttleSource": )" + std::to_string(throttle) + R"(}]},
    {"name": "Changer", "components": [{"type": "VehicleChanger"}]},
    {"name": "Spawn", "active": )" +
         (spawn ? "true" : "false") + R"(, "components": [
      {"type": "VehicleAssigner", "Cars": ["Car"], "VehicleChanger": "Changer"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         controls + R"(]},
    {"name": "Menu", "components": [{"type": "GameMenuUI", "TouchInput": "Input", "VehicleAssigner": "Spawn",
      "LeftButton": "Canvas/Left", "RightButton": "Canvas/Right", "SteeringWheel": "Canvas/Wheel",
      "GasPedal": "Canvas/Gas", "BrakePedal": "Canvas/Brake", "Shifters": "Canvas/Shifters"}]}]})";
}

// One opened level with its own preferences and renderer. The constructor's order matters: the
// template, the renderer's start values and the stored preferences must be in place before open(),
// since tests read the start-up's results without playing a frame.
struct Menu {
  gametest::GameWorld w;
  // Everything the start-up would set starts elsewhere, so that a change shows.
  explicit Menu(const std::function<void(engine::Prefs&)>& stored, bool controlsOn = true, int steering = 2,
                int throttle = 1, bool spawn = true) {
    // The spawner in the scene asks for "Car" by name, so the template has to exist before the
    // scene opens or there would be no vehicle to take a gearbox.
    w.content->put("templates/Car.template", R"({"format": 1, "root": {"name": "Car", "tag": "Player",
      "components": [{"type": "RigidBody"}, {"type": "VehicleController"}]}})");
    // A first start is expected to end at quality 2, scale 1 and 4 cascades. Starting at 0, 0.5
    // and 2 means that a start-up which did nothing would fail the test.
    w->render().setQualityLevel(0);
    w->render().setRenderScale(0.5f);
    w->render().trySetShadowCascades(2);
    stored(w.prefs());
    w.open("Drive", menuScene(controlsOn, steering, throttle, spawn));
  }
  game::GameMenuUI& ui() { return *w->findActive("Menu")->component<game::GameMenuUI>(); }
  engine::MobileInput& input() { return *w->findActive("Input")->component<engine::MobileInput>(); }
  // Returns null when the level has no vehicle, as with the spawner off, so callers test the
  // result before they use it.
  engine::VehicleController* car() {
    auto cars = w->findComponents<engine::VehicleController>();
    return cars.empty() ? nullptr : cars[0];
  }
  // Reads the control's own switch, not whether its parents are shown.
  bool on(const std::string& control) { return w->findByPath("Canvas/" + control)->activeSelf(); }
};

// One button of the menu and everything it should change. A control in neither list is expected to
// keep its start state, which is how a row also catches a choice that touches too much.
struct Choice {
  const char* name;
  void (game::GameMenuUI::*press)();
  const char* key;
  const char* value;
  // -1 where the choice leaves the setting alone.
  int steering, throttle, transmission;
  std::vector<std::string> on, off;
};

// The number columns are the raw values the input sources and the TransmissionType enum are
// compared with. For the gearbox rows, 2 is the value the last test here knows as
// AutomaticSequential and 0 the one it knows as Manual, so reordering that enum breaks these rows.
const std::vector<Choice>& choices() {
  using G = game::GameMenuUI;
  static const std::vector<Choice> table = {
      {"SetSteeringWheel",
       &G::SetSteeringWheel,
       "SteeringType",
       "Wheel",
       1,
       -1,
       -1,
       {"Wheel"},
       {"Left", "Right"}},
      {"SetSteeringButtons",
       &G::SetSteeringButtons,
       "SteeringType",
       "Buttons",
       2,
       -1,
       -1,
       {"Left", "Right"},
       {"Wheel"}},
      {"SetSteeringAccelerometer",
       &G::SetSteeringAccelerometer,
       "SteeringType",
       "Accelerometer",
       0,
       -1,
       -1,
       {},
       {"Left", "Right", "Wheel"}},
      {"SetSteeringScreen",
       &G::SetSteeringScreen,
       "SteeringType",
       "Screen",
       3,
       -1,
       -1,
       {},
       {"Left", "Right", "Wheel"}},
      {"SetVerticalButtons",
       &G::SetVerticalButtons,
       "DrivingType",
       "Buttons",
       -1,
       1,
       -1,
       {"Gas", "Brake"},
       {}},
      {"SetVerticalAccelerometer",
       &G::SetVerticalAccelerometer,
       "DrivingType",
       "Accelerometer",
       -1,
       0,
       -1,
       {},
       {"Gas", "Brake"}},
      {"SetVerticalScreen", &G::SetVerticalScreen, "DrivingType", "Screen", -1, 2, -1, {}, {"Gas", "Brake"}},
      {"SetAutoGearbox", &G::SetAutoGearbox, "Gearbox", "Automatic", -1, -1, 2, {}, {"Shifters"}},
      {"SetManualGearbox", &G::SetManualGearbox, "Gearbox", "Manual", -1, -1, 0, {"Shifters"}, {}},
  };
  return table;
}

// The settings and controls a choice sets, and that every other control kept its start state.
void expectApplied(Menu& m, const Choice& c, bool controlsOn, int steering, int throttle) {
  // A -1 in the row falls back to the start value. SetVerticalButtons has steering -1, so an input
  // that started at steering 3 must still read 3.
  EXPECT_EQ(m.input().steeringSource, c.steering >= 0 ? c.steering : steering);
  EXPECT_EQ(m.input().throttleSource, c.throttle >= 0 ? c.throttle : throttle);
  // Guards the dereference below. A failed ASSERT leaves only this helper, so the calling test
  // carries on with its next check.
  ASSERT_NE(m.car(), nullptr);
  // A vehicle whose gearbox was not chosen is expected to be Automatic, which is a different value
  // from what the automatic button sets.
  EXPECT_EQ(static_cast<int>(m.car()->transmission()),
            c.transmission >= 0 ? c.transmission : static_cast<int>(TransmissionType::Automatic));
  for (const char* control : kControls) {
    // The start state is the default and the lists override it. With controls hidden at the start,
    // SetSteeringWheel expects Wheel shown and the other five still hidden.
    bool expected = controlsOn;
    if (std::find(c.on.begin(), c.on.end(), control) != c.on.end()) expected = true;
    if (std::find(c.off.begin(), c.off.end(), control) != c.off.end()) expected = false;
    EXPECT_EQ(m.on(control), expected) << control;
  }
}

// Nine rows times two start states, each with two fresh worlds: one where the button is pressed
// and one that merely opens with the key stored.
TEST(GameMenuUI, EachChoiceAppliesStoresAndComesBackOnTheNextVisit) {
  for (const Choice& c : choices()) {
    for (bool controlsOn : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (controlsOn ? " from shown controls" : " from hidden controls"));
      // Sources that differ from what the choice sets, so that the change shows.
      int steering = c.steering == 3 ? 0 : 3, throttle = c.throttle == 2 ? 0 : 2;
      // Steering starts at 3 unless the row sets 3, and then at 0; throttle starts at 2 unless the
      // row sets 2, and then at 0. SetSteeringScreen therefore has to move steering from 0 to 3.
      Menu pressed([](engine::Prefs&) {}, controlsOn, steering, throttle);
      (pressed.ui().*c.press)();
      EXPECT_EQ(pressed.w.prefs().getString(c.key), c.value);
      expectApplied(pressed, c, controlsOn, steering, throttle);

      // The next visit applies the stored choice before the player touches anything, and stores nothing.
      Menu visit([&](engine::Prefs& p) { p.setString(c.key, c.value); }, controlsOn, steering, throttle);
      expectApplied(visit, c, controlsOn, steering, throttle);
      // The row's own key was written by the setup, so only the other two can show whether
      // start-up stored something by itself.
      for (const char* other : {"SteeringType", "DrivingType", "Gearbox"})
        if (std::string(other) != c.key) {
          EXPECT_FALSE(visit.w.prefs().hasKey(other)) << other;
        }
    }
  }
}

TEST(GameMenuUI, StoredValuesAreComparedExactly) {
  // Each string is one capital or one trailing space away from a value in the table.
  Menu m([](engine::Prefs& p) {
    p.setString("SteeringType", "wheel");
    p.setString("DrivingType", "Buttons ");
    p.setString("Gearbox", "manual");
  });
  // With -1 in the number columns and both lists empty, this row demands that nothing changed. The
  // 2 and 1 passed below are Menu's default sources, and the null method is not called.
  Choice none{"none", nullptr, "", "", -1, -1, -1, {}, {}};
  expectApplied(m, none, true, 2, 1);
}

TEST(GameMenuUI, AFirstStartGetsFourCascadesAndGoodQualityWithoutStoringThem) {
  Menu m([](engine::Prefs&) {});
  EXPECT_EQ(m.w->render().shadowCascades(), 4);
  EXPECT_EQ(m.w->render().qualityLevel(), 2);
  EXPECT_FLOAT_EQ(m.w->render().renderScale(), 1.0f);
  for (const char* key : {"Shadows", "Quality", "RenderScale"}) EXPECT_FALSE(m.w.prefs().hasKey(key)) << key;
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(m.w.prefs().getInt("LSdirection", -1), 0);

  // A stored count the renderer refuses leaves the cascades alone, and the quality step still runs.
  Menu refused([](engine::Prefs& p) {
    p.setInt("Shadows", 0);
    p.setInt("Quality", 4);
  });
  // The 2 is the value Menu gave the renderer before opening, not the 4 of a first start.
  EXPECT_EQ(refused.w->render().shadowCascades(), 2);
  EXPECT_EQ(refused.w->render().qualityLevel(), 4);
  EXPECT_EQ(refused.w.prefs().getInt("LSdirection", -1), 0);
}

TEST(GameMenuUI, GraphicsShadowsAndRenderScaleApplyAndStore) {
  Menu m([](engine::Prefs&) {});
  m.ui().Graphics(2);
  // Start-up has already set level 2, so it is this second press that proves the method changes
  // the level and overwrites the key.
  m.ui().Graphics(1);
  EXPECT_EQ(m.w->render().qualityLevel(), 1);
  EXPECT_EQ(m.w.prefs().getInt("Quality", -1), 1);

  m.ui().Shadows(3);
  EXPECT_EQ(m.w->render().shadowCascades(), 3);
  EXPECT_EQ(m.w.prefs().getInt("Shadows", -1), 3);
  // Values just outside 1 to 4, and a negative one. A refused count must not reach the key either,
  // or the next visit would start from it.
  for (int refused : {0, 5, -1}) {
    m.ui().Shadows(refused);
    EXPECT_EQ(m.w->render().shadowCascades(), 3);
    EXPECT_EQ(m.w.prefs().getInt("Shadows", -1), 3);
  }

  // The renderer holds its own maximum; the key keeps what the player chose.
  m.ui().RenderScale(3.0f);
  EXPECT_FLOAT_EQ(m.w->render().renderScale(), 2.0f);
  EXPECT_FLOAT_EQ(m.w.prefs().getFloat("RenderScale"), 3.0f);
  m.ui().RenderScale(0.75f);
  EXPECT_FLOAT_EQ(m.w->render().renderScale(), 0.75f);
}

TEST(GameMenuUI, AStoredRenderScaleTheRendererCannotTakeIsClampedWithAWarning) {
  struct Case {
    float stored;
    float applied;
    bool warned;
  };
  // The ends of the range are 0.1 and 2, and 2 itself passes without a warning. So 2.5 becomes 2
  // and -3 becomes 0.1, while NaN, which has no nearest end, becomes 1.
  for (Case c : {Case{0.8f, 0.8f, false}, Case{2, 2, false}, Case{0, 0.1f, true}, Case{-3, 0.1f, true},
                 Case{2.5f, 2, true}, Case{NAN, 1, true}}) {
    SCOPED_TRACE(c.stored);
    Menu m([&](engine::Prefs& p) { p.setFloat("RenderScale", c.stored); });
    EXPECT_FLOAT_EQ(m.w->render().renderScale(), c.applied);
    EXPECT_EQ(m.w->log().texts(engine::LogLevel::Warning).size(), c.warned ? 1u : 0u);
    // The default of -7 is not among the stored cases, so a lost key cannot pass for a kept one.
    // NaN never equals itself and needs the second half of the check.
    float kept = m.w.prefs().getFloat("RenderScale", -7);
    EXPECT_TRUE(kept == c.stored || (std::isnan(kept) && std::isnan(c.stored)));
  }
  // Text under a key that is read as a number gives scale 1 and one warning, and the text stays
  // stored.
  Menu text([](engine::Prefs& p) { p.setString("RenderScale", "big"); });
  EXPECT_FLOAT_EQ(text.w->render().renderScale(), 1);
  EXPECT_EQ(text.w->log().texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(text.w.prefs().getString("RenderScale"), "big");
}

TEST(GameMenuUI, WithoutACurrentVehicleTheGearboxWaitsForTheLevelsOwnVehicle) {
  // The spawner is off and the controls start hidden. The Shifters can follow the stored choice at
  // once, but there is no vehicle yet to take the gearbox.
  Menu m([](engine::Prefs& p) { p.setString("Gearbox", "Manual"); }, false, 2, 1, false);
  EXPECT_EQ(m.car(), nullptr);
  EXPECT_TRUE(m.on("Shifters"));
  EXPECT_EQ(m.w->log().texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(m.w->log().texts(engine::LogLevel::Error).empty());

  // A parking level places its vehicle and makes it current on the changer.
  engine::SceneObject* levelCar = m.w->createObject("LevelCar");
  levelCar->addComponent<engine::RigidBody>();
  auto* car = levelCar->addComponent<engine::VehicleController>();
  auto* changer = m.w->findActive("Changer")->component<engine::VehicleChanger>();
  // The gearbox can reach the vehicle only once the changer lists it and points at it; the next
  // frame is then enough.
  changer->vehicles = {car};
  changer->currentIndex = 0;
  m.w->step(0.02f);
  EXPECT_EQ(car->transmission(), TransmissionType::Manual);

  // A gearbox pressed now goes to it at once.
  m.ui().SetAutoGearbox();
  EXPECT_EQ(car->transmission(), TransmissionType::AutomaticSequential);
  // Another frame shows that the stored Manual, which had been waiting, is not applied again over
  // the newer press.
  m.w->step(0.02f);
  EXPECT_EQ(car->transmission(), TransmissionType::AutomaticSequential);
}

}  // namespace
