#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/vehicle_controller.h"
#include "game/driving/dashboard_indicators.h"
#include "game/driving/interior_displays.h"
#include "game/game_fixture.h"

namespace {

// A car whose readings the test sets (a body moved by code, no wheels to drive it), with ten gears of 10 m/s
// each, and the gauges of both vehicle packages on the driving canvas.
constexpr const char* kScene = R"({"format": 1, "objects": [
  {"name": "Car", "components": [{"type": "RigidBody", "isKinematic": true},
    {"type": "VehicleController", "gearCount": 10},
    {"type": "OldCarController"}], "children": [
    {"name": "CabinLight", "components": [{"type": "MeshRenderer"},
      {"type": "InteriorRPM", "car": "Car", "minRPM": 3000}]}]},
  {"name": "Dashboard", "components": [{"type": "DashboardController", "vehicle": "Car"},
    {"type": "OldDashboardDisplay", "car": "Car"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Rpm", "components": [{"type": "Image", "fillMethod": "radial"},
      {"type": "CurvedSlider", "fillImage": "Canvas/Rpm", "Dash": "Dashboard"}]},
    {"name": "Speed", "components": [{"type": "Image", "fillMethod": "radial"},
      {"type": "CurvedSliderKMH", "fillImage": "Canvas/Speed", "Dash": "Dashboard"}]},
    {"name": "Tail", "components": [{"type": "SpeedTail", "Dash": "Dashboard", "TailUp": "Canvas/Tail/Up",
      "TailDown": "Canvas/Tail/Down"}], "children": [{"name": "Up"}, {"name": "Down"}]},
    {"name": "Gear", "components": [{"type": "Label", "text": "-"},
      {"type": "InteriorGEAR", "vehicle": "Car", "GearText": "Canvas/Gear"}]},
    {"name": "Kmh", "components": [{"type": "Label"},
      {"type": "InteriorKMH", "vehicle": "Car", "KMHtext": "Canvas/Kmh"}]},
    {"name": "Lamp", "components": [{"type": "Image"}, {"type": "RPMindicator", "minRPM": 5000,
      "Canvas": "Dashboard"}]},
    {"name": "Nitrous", "components": [{"type": "Slider", "interactable": false},
      {"type": "NOSslider", "Canvas": "Dashboard"}]}]}]})";

// A forward speed in m/s whose km/h reading (times 3.6 in floats) is exactly `kmh`, where one exists nearby.
float mpsFor(float kmh) {
  float v = kmh / 3.6f;
  for (int i = 0; i < 8 && v * 3.6f != kmh; ++i) v = std::nextafter(v, v * 3.6f < kmh ? 1e9f : -1e9f);
  return v;
}

struct Gauges {
  gametest::GameWorld w;
  engine::VehicleController* car = nullptr;
  Gauges() {
    w.open("Drive", kScene);
    car = w->findActive("Car")->component<engine::VehicleController>();
  }
  // Moves the car forward at `kmh` in the gear of that speed for one frame that holds a physics step.
  void drive(float kmh) {
    float v = mpsFor(kmh);
    w->findActive("Car")->component<engine::RigidBody>()->velocity = {0, 0, v};
    car->setGear(std::fabs(v) < 0.05f ? 0 : std::min(10, static_cast<int>(v / 10) + 1));
    w->step(0.05f);
  }
  void rev(float rpm) {
    car->setEngineRpm(rpm);
    drive(0);
  }
  float fill(const char* path) { return w->findByPath(path)->component<engine::Image>()->fillAmount; }
  bool on(const char* path) { return w->findByPath(path)->activeSelf(); }
  std::string text(const char* path) { return w->findByPath(path)->component<engine::Label>()->text; }
};

TEST(CurvedSlider, RevolutionsFillTheArcUpTo8600) {
  Gauges g;
  for (auto [rpm, fill] : {std::pair{0.0f, 0.0f}, {4300, 0.325f}, {8600, 0.65f}, {9000, 0.65f}}) {
    SCOPED_TRACE(rpm);
    g.rev(rpm);
    EXPECT_FLOAT_EQ(g.fill("Canvas/Rpm"), fill);
  }
}

TEST(CurvedSliderKMH, SpeedFillsTheArcUpTo331) {
  Gauges g;
  for (auto [kmh, fill] : {std::pair{0.0f, 0.0f}, {165.5f, 0.325f}, {331, 0.65f}, {400, 0.65f}}) {
    SCOPED_TRACE(kmh);
    g.drive(kmh);
    EXPECT_NEAR(g.fill("Canvas/Speed"), fill, 1e-6f);
  }
  // Reversing reads a negative speed, which leaves the arc empty.
  g.w->findActive("Car")->component<engine::RigidBody>()->velocity = {0, 0, -5};
  g.w->step(0.05f);
  EXPECT_EQ(g.fill("Canvas/Speed"), 0);
}

TEST(SpeedTail, TheUpperTailShowsAbove100KmhOnly) {
  Gauges g;
  for (auto [kmh, up] : {std::pair{99.9f, false}, {100, false}, {100.5f, true}, {250, true}, {0, false}}) {
    SCOPED_TRACE(kmh);
    g.drive(kmh);
    EXPECT_EQ(g.on("Canvas/Tail/Up"), up);
    EXPECT_EQ(g.on("Canvas/Tail/Down"), !up);
  }
}

TEST(InteriorGEAR, ShowsNeutralAndGearsOneToEight) {
  EXPECT_EQ(game::InteriorGEAR::gearText(true, 3), "N");
  for (int gear = 0; gear <= 7; ++gear)
    EXPECT_EQ(game::InteriorGEAR::gearText(false, gear), std::to_string(gear + 1));
  EXPECT_EQ(game::InteriorGEAR::gearText(false, 8), "");
  EXPECT_EQ(game::InteriorGEAR::gearText(false, -1), "");

  // Through the older package: standing is neutral; a gear past the eighth, and reverse, keep the text.
  Gauges g;
  EXPECT_EQ(g.text("Canvas/Gear"), "N");
  for (auto [kmh, text] : {std::pair{18.0f, "1"}, {100, "3"}, {270, "8"}, {330, "8"}, {0, "N"}}) {
    SCOPED_TRACE(kmh);
    g.drive(kmh);
    EXPECT_EQ(g.text("Canvas/Gear"), text);
  }
}

TEST(InteriorKMH, WholeKilometresPerHourCutTowardZero) {
  for (auto [kmh, text] : {std::pair{12.9f, "12"},
                           {59.9f, "59"},
                           {0.0f, "0"},
                           {-3.7f, "-3"},
                           {-0.4f, "0"},
                           {1e12f, "2147483647"},
                           {NAN, "0"}}) {
    SCOPED_TRACE(kmh);
    EXPECT_EQ(game::InteriorKMH::speedText(kmh), text);
  }
  Gauges g;
  g.drive(59.9f);
  EXPECT_EQ(g.text("Canvas/Kmh"), "59");
}

TEST(InteriorRPM, TheCabinLightAndTheLampFollowTheirThresholds) {
  Gauges g;
  auto* light = g.w->findByPath("Car/CabinLight")->component<engine::MeshRenderer>();
  auto* lamp = g.w->findByPath("Canvas/Lamp")->component<engine::Image>();
  for (auto [rpm, cabin, lampOn] : {std::tuple{800.0f, false, false},
                                    {3000, true, false},
                                    {4999, true, false},
                                    {5000, true, true},
                                    {2999, false, false}}) {
    SCOPED_TRACE(rpm);
    g.rev(rpm);
    EXPECT_EQ(light->enabled(), cabin);
    EXPECT_EQ(lamp->enabled(), lampOn);
  }
}

TEST(NOSslider, ShowsTheNitrousLeftInTheShownCar) {
  Gauges g;
  auto* bar = g.w->findByPath("Canvas/Nitrous")->component<engine::Slider>();
  auto* nos = g.w->findByPath("Canvas/Nitrous")->component<game::NOSslider>();
  bar->setValue(0.25f);
  g.w->step(0.05f);
  EXPECT_FLOAT_EQ(bar->value(), g.car->nitrousRemaining());
  EXPECT_FLOAT_EQ(nos->NOSremaining, g.car->nitrousRemaining());

  // Without a car on the display the bar keeps what it showed last.
  g.w->findActive("Dashboard")->component<engine::OldDashboardDisplay>()->car = nullptr;
  bar->setValue(0.25f);
  g.w->step(0.05f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

}  // namespace
