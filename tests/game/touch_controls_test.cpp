/*
 * Checks the on-screen driving controls: touch buttons and a steering strip that write input axes,
 * and the HUD link that ties texts, lights and shifters to the dashboard's vehicle. Touches are
 * posted as interface events and handled within the next frame, so a control that is not reported
 * again in a frame counts as let go. The HUD tests bind the vehicle after loading, as the spawner
 * does, and step a frame for the link to pass it on.
 */
#include "game/driving/touch_controls.h"

#include <gtest/gtest.h>

#include "engine/old_car_controller.h"
#include "engine/physics.h"
#include "engine/vehicle_controller.h"
#include "game/driving/hud_vehicle_link.h"
#include "game/driving/interior_displays.h"
#include "game/game_fixture.h"

namespace {

// The wheel is 300 wide from x = 40 and its knob 60 wide, which leaves 240 of travel: the knob's
// left edge runs from 40 to 280 and rests at 160.
constexpr const char* kScene = R"({"format": 1, "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "components": [{"type": "Button", "rect": [1100, 540, 140, 140]},
      {"type": "TouchAxisButton", "axis": "Throttle", "value": 1}]},
    {"name": "Left", "components": [{"type": "Button", "rect": [40, 560, 120, 120]},
      {"type": "TouchAxisButton", "axis": "Steering", "value": -1}]},
    {"name": "Wheel", "components": [{"type": "Button", "rect": [40, 580, 300, 100]},
      {"type": "TouchSteeringWheel", "knob": "Canvas/Wheel/Knob"}], "children": [
      {"name": "Knob", "components": [{"type": "Image", "rect": [160, 584, 60, 64]}]}]}]}]})";

struct Controls {
  gametest::GameWorld w;
  Controls() { w.open("Drive", kScene); }
  engine::Button& button(const char* path) { return *w->findByPath(path)->component<engine::Button>(); }
  // One frame in which the front end reports the pointer holding the button at `at`.
  void hold(const char* path, engine::Vec2 at) {
    // The event runs later, inside step(), so it keeps a reference that can be tested instead of a
    // plain one that could outlive the button.
    engine::Ref<engine::Button> b(&button(path));
    w->postUiEvent([b, at] {
      if (b) b->hold(at);
    });
    w->step(0.02f);
  }
  float axis(const char* name) { return w->input().axis(name); }
};

TEST(TouchAxisButton, HoldsItsAxisWhilePressedAndLetsGoOnce) {
  Controls c;
  c.hold("Canvas/Gas", {0.5f, 0.5f});
  EXPECT_TRUE(c.button("Canvas/Gas").held());
  EXPECT_FLOAT_EQ(c.axis("Throttle"), 1);
  // Only the left button is reported in this frame. The pedal therefore loses its hold at the same
  // time as the steering begins.
  c.hold("Canvas/Left", {0.5f, 0.5f});
  EXPECT_FLOAT_EQ(c.axis("Steering"), -1);
  // The pedal was not reported this frame: it is let go.
  EXPECT_FALSE(c.button("Canvas/Gas").held());
  EXPECT_FLOAT_EQ(c.axis("Throttle"), 0);

  // Once let go, the axis belongs to the keys and the pad again.
  c.w->step(0.02f);
  // The steering button was let go in the frame before. If it kept writing 0 in each idle frame,
  // this 0.4 would be gone after the two steps.
  c.w->input().setAxis("Steering", 0.4f);
  c.w->stepFrames(2, 0.02f);
  EXPECT_FLOAT_EQ(c.axis("Steering"), 0.4f);

  // Hidden while held (another steering source chosen), the button lets go too.
  c.hold("Canvas/Left", {0.5f, 0.5f});
  c.w->findByPath("Canvas/Left")->setActive(false);
  // No step in between: hiding the button has to clear the axis right away, since a hidden control
  // may get no further frame in which to do it.
  EXPECT_FLOAT_EQ(c.axis("Steering"), 0);
  // A hold reported for a hidden button must not take effect either, or a late event could press
  // it again.
  c.hold("Canvas/Left", {0.5f, 0.5f});
  EXPECT_FALSE(c.button("Canvas/Left").held());
}

TEST(TouchSteeringWheel, SteersByWhereAcrossItTheFingerHolds) {
  Controls c;
  // A reference to the live rectangle, so each check reads where the knob is now.
  auto& knob = c.w->findByPath("Canvas/Wheel/Knob")->component<engine::Image>()->rect;
  // Steering is 2x - 1 and the knob stands at 40 + 240x: holding at 0.75 gives 0.5 and 220.
  for (auto [x, steering, knobX] :
       {std::tuple{0.5f, 0.0f, 160.0f}, {1.0f, 1.0f, 280.0f}, {0.0f, -1.0f, 40.0f}, {0.75f, 0.5f, 220.0f}}) {
    SCOPED_TRACE(x);
    c.hold("Canvas/Wheel", {x, 0.5f});
    EXPECT_FLOAT_EQ(c.axis("Steering"), steering);
    EXPECT_FLOAT_EQ(knob.x, knobX);
  }
  // A frame without a hold centres both the axis and the knob.
  c.w->step(0.02f);
  EXPECT_FLOAT_EQ(c.axis("Steering"), 0);
  EXPECT_FLOAT_EQ(knob.x, 160);
}

TEST(HudVehicleLink, PointsTheCabinTextsAtTheDashboardsVehicleAndSwitchesItsLights) {
  gametest::GameWorld w;
  w.open("Drive", R"({"format": 1, "objects": [
    {"name": "Car", "components": [{"type": "RigidBody"}, {"type": "VehicleController"},
      {"type": "OldCarController"}]},
    {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
    {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "HudVehicleLink", "Dash": "Dashboard"},
      {"type": "OldDashboardDisplay"}], "children": [
      {"name": "Gear", "components": [{"type": "Label"}, {"type": "InteriorGEAR", "GearText": "HUD/Gear"}]},
      {"name": "Kmh", "components": [{"type": "Label"}, {"type": "InteriorKMH", "KMHtext": "HUD/Kmh"}]}]}]})");
  auto* gear = w->findByPath("HUD/Gear")->component<game::InteriorGEAR>();
  auto* display = w->findActive("HUD")->component<engine::OldDashboardDisplay>();
  // The dashboard has no vehicle yet, so the texts have to cope with an empty reference during
  // start-up.
  EXPECT_EQ(gear->vehicle.get(), nullptr);

  // The spawner binds the dashboard after the scene has loaded.
  auto* car = w->findActive("Car")->component<engine::VehicleController>();
  // The dashboard is given the VehicleController, while the texts and the display need the
  // OldCarController on the same object. The link makes that step from one to the other.
  w->findActive("Dashboard")->component<engine::DashboardController>()->setVehicle(car);
  w->step(0.02f);
  auto* view = w->findActive("Car")->component<engine::OldCarController>();
  EXPECT_EQ(gear->vehicle.get(), view);
  EXPECT_EQ(w->findByPath("HUD/Kmh")->component<game::InteriorKMH>()->vehicle.get(), view);
  EXPECT_EQ(display->vehicle(), view);
  EXPECT_EQ(w->findByPath("HUD/Gear")->component<engine::Label>()->text, "N");

  auto* link = w->findActive("HUD")->component<game::HudVehicleLink>();
  // The HUD button and the L key switch the same low beam, so the key turns off what the button
  // turned on.
  link->ToggleLights();
  EXPECT_TRUE(car->lowBeamOn());
  w->input().pressKey(engine::Key::L);
  w->step(0.02f);
  EXPECT_FALSE(car->lowBeamOn());
}

TEST(HudVehicleLink, TheShiftersChangeTheManualGearAndReverseShowsInPlaceOfTheGear) {
  gametest::GameWorld w;
  w.open("Drive", R"({"format": 1, "objects": [
    {"name": "Car", "components": [{"type": "RigidBody"}, {"type": "VehicleController", "gearCount": 2},
      {"type": "OldCarController"}]},
    {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
    {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "HudVehicleLink", "Dash": "Dashboard",
      "GearDisplay": "HUD/Gear", "ReverseGear": "HUD/Reverse"}], "children": [
      {"name": "Gear", "components": [{"type": "Label"}, {"type": "InteriorGEAR", "GearText": "HUD/Gear"}]},
      {"name": "Reverse", "active": false, "components": [{"type": "Label", "text": "R"}]},
      {"name": "Up", "components": [{"type": "Button",
        "onClick": [{"target": "HUD", "component": "HudVehicleLink", "method": "ShiftUp"}]}]},
      {"name": "Down", "components": [{"type": "Button",
        "onClick": [{"target": "HUD", "component": "HudVehicleLink", "method": "ShiftDown"}]}]}]}]})");
  auto* car = w->findActive("Car")->component<engine::VehicleController>();
  // Manual, so that the gear moves by the shifters alone and each click has one predictable
  // result.
  car->setTransmission(engine::TransmissionType::Manual);
  auto click = [&](const char* button) {
    // The click changes the gear, and the frame after it lets the texts and the reverse sign catch
    // up.
    w->findByPath(std::string("HUD/") + button)->component<engine::Button>()->click();
    w->step(0.02f);
  };
  // Before the spawner binds the dashboard there is no vehicle to shift.
  click("Up");
  EXPECT_EQ(car->gear(), 0);
  w->findActive("Dashboard")->component<engine::DashboardController>()->setVehicle(car);
  w->step(0.02f);

  struct Step {
    const char* button;
    int gear;
    const char* shown;
  };
  // Two forward gears: up stops at the top one, down goes through neutral into reverse and stops there.
  const Step steps[] = {{"Up", 1, "1"},   {"Up", 2, "2"},    {"Up", 2, "2"},    {"Down", 1, "1"},
                        {"Down", 0, "N"}, {"Down", -1, "R"}, {"Down", -1, "R"}, {"Up", 0, "N"}};
  // The steps build on each other and their order matters. Repeating Up at 2 and Down at -1 tests
  // the two end stops.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " to " + s.shown);
    click(s.button);
    EXPECT_EQ(car->gear(), s.gear);
    bool reversing = std::string(s.shown) == "R";
    EXPECT_EQ(w->findByPath("HUD/Reverse")->activeSelf(), reversing);
    EXPECT_EQ(w->findByPath("HUD/Gear")->activeSelf(), !reversing);
    // The gear label is hidden in reverse, so its text is not compared there. The last step, from
    // reverse to neutral, shows that the label comes back with "N" within one frame, although the
    // component writing it sits on the object that was hidden.
    if (!reversing) {
      EXPECT_EQ(w->findByPath("HUD/Gear")->component<engine::Label>()->text, s.shown);
    }
  }
}

}  // namespace
