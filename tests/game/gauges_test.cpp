/*
 * Checks the driving gauges at two levels: static conversion functions get fixed numbers, and then
 * a simulated car is sped up and its widgets are read back. The Gauges fixture opens one scene
 * with both vehicle controllers and both dashboards, so a test only plays frames and looks up
 * widgets by path. The arc gauges are compared with the readings of DashboardController, the gear,
 * speed text and nitrous with those of OldCarController. Readings must be taken after the last
 * step, because the widgets show the state of that frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/vehicle_changer.h"
#include "engine/vehicle_controller.h"
#include "game/driving/curved_slider.h"
#include "game/driving/dashboard_indicators.h"
#include "game/driving/interior_displays.h"
#include "game/game_fixture.h"

namespace {

// A car with the views of both vehicle packages, and the gauges of both on the driving canvas. The tests do
// not assume how the car turns its input into readings: they compare each gauge with what the packages
// read at that moment.
constexpr const char* kScene = R"({"format": 1, "objects": [
  {"name": "Car", "components": [{"type": "RigidBody"}, {"type": "VehicleController"},
    {"type": "OldCarController"}], "children": [
    {"name": "CabinLight", "components": [{"type": "MeshRenderer"}, {"type": "InteriorRPM", "car": "Car"}]}]},
  {"name": "Dashboard", "components": [{"type": "DashboardController", "vehicle": "Car"},
    {"type": "OldDashboardDisplay", "car": "Car"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Rpm", "components": [{"type": "Image", "fillMethod": "radial"},
      {"type": "CurvedSlider", "fillImage": "Canvas/Rpm", "Dash": "Dashboard"}]},
    {"name": "Speed", "components": [{"type": "Image", "fillMethod": "radial"},
      {"type": "CurvedSliderKMH", "fillImage": "Canvas/Speed", "Dash": "Dashboard", "maxFillAmount": 0.75}]},
    {"name": "Tail", "components": [{"type": "SpeedTail", "Dash": "Dashboard", "TailUp": "Canvas/Tail/Up",
      "TailDown": "Canvas/Tail/Down"}], "children": [{"name": "Up"}, {"name": "Down"}]},
    {"name": "Gear", "components": [{"type": "Label", "text": "-"},
      {"type": "InteriorGEAR", "vehicle": "Car", "GearText": "Canvas/Gear"}]},
    {"name": "Kmh", "components": [{"type": "Label"},
      {"type": "InteriorKMH", "vehicle": "Car", "KMHtext": "Canvas/Kmh"}]},
    {"name": "Lamp", "components": [{"type": "Image"}, {"type": "RPMindicator", "Canvas": "Dashboard"}]},
    {"name": "Nitrous", "components": [{"type": "Slider", "interactable": false},
      {"type": "NOSslider", "Canvas": "Dashboard"}]}]}]})";

// The pointers are borrowed from the world w and hold only while its scene stays open. Both
// controllers sit on the same Car object and so share one RigidBody.
struct Gauges {
  gametest::GameWorld w;
  engine::VehicleController* car = nullptr;
  engine::OldCarController* old = nullptr;
  engine::DashboardController* dash = nullptr;
  Gauges() {
    w.open("Drive", kScene);
    car = w->findActive("Car")->component<engine::VehicleController>();
    old = w->findActive("Car")->component<engine::OldCarController>();
    dash = w->findActive("Dashboard")->component<engine::DashboardController>();
  }
  // A few frames of full throttle, so that the readings move.
  void accelerate(int frames) {
    // The throttle axis is never released, so calls add up: a second accelerate goes on from the
    // speed the first one reached.
    w->input().setAxis("Throttle", 1);
    auto* body = w->findActive("Car")->component<engine::RigidBody>();
    for (int i = 0; i < frames; ++i) {
      // Speed is also pushed directly, by 1 along z each frame, so the car gains speed even if the
      // engine adds little. With frames of 0.05 s, accelerate(30) plays 1.5 s and adds 30 in all.
      body->velocity = body->velocity + engine::Vec3{0, 0, 1};
      w->step(0.05f);
    }
  }
  // The path must name an object that carries an Image; neither lookup is checked before use.
  float fill(const char* path) { return w->findByPath(path)->component<engine::Image>()->fillAmount; }
  bool on(const char* path) { return w->findByPath(path)->activeSelf(); }
  std::string text(const char* path) { return w->findByPath(path)->component<engine::Label>()->text; }
};

// The fill is the share of 8600 times the full-scale fill, held between 0 and that fill: 4300 is
// half, so 0.5 * 0.65 = 0.325, while 9000 stays at 0.65 and -50 at 0.
TEST(CurvedSlider, RevolutionsFillTheArcUpTo8600) {
  // The first element alone gives the list its pair type and the bare braces after it convert to
  // it, so it has to stay spelled out.
  for (auto [rpm, fill] : {std::pair{0.0f, 0.0f}, {4300, 0.325f}, {8600, 0.65f}, {9000, 0.65f}, {-50, 0}}) {
    SCOPED_TRACE(rpm);
    EXPECT_FLOAT_EQ(game::CurvedSlider::fillFor(rpm, 0.65f), fill);
  }
  Gauges g;
  for (int i = 0; i < 3; ++i) {
    g.accelerate(10);
    // The scene sets no maxFillAmount on this gauge, so 0.65 here also pins the component's
    // default.
    EXPECT_FLOAT_EQ(g.fill("Canvas/Rpm"), game::CurvedSlider::fillFor(g.dash->digitalRpm(), 0.65f));
  }
}

// Same rule as for the revolutions, with 331 as full scale: 165.5 is half of it and gives 0.325.
TEST(CurvedSliderKMH, SpeedFillsTheArcUpTo331) {
  for (auto [kmh, fill] : {std::pair{0.0f, 0.0f}, {165.5f, 0.325f}, {331, 0.65f}, {400, 0.65f}, {-20, 0}}) {
    SCOPED_TRACE(kmh);
    EXPECT_FLOAT_EQ(game::CurvedSliderKMH::fillFor(kmh, 0.65f), fill);
  }
  // This gauge's own full-scale fill is 0.75.
  Gauges g;
  EXPECT_FLOAT_EQ(g.fill("Canvas/Speed"), 0);
  g.accelerate(30);
  EXPECT_FLOAT_EQ(g.fill("Canvas/Speed"), game::CurvedSliderKMH::fillFor(g.dash->digitalSpeedKmh(), 0.75f));
}

// The limit is strict: at exactly 100 the lower tail still shows. One tail is on and the other off
// for each speed, and going from 250 back to 0 checks that the upper one is switched off again.
TEST(SpeedTail, TheUpperTailShowsAbove100KmhOnly) {
  gametest::GameWorld w;
  engine::Ref<engine::SceneObject> up = w->createObject("Up"), down = w->createObject("Down");
  for (auto [kmh, upOn] :
       {std::pair{99.9f, false}, {100, false}, {100.5f, true}, {250, true}, {0, false}, {-30, false}}) {
    SCOPED_TRACE(kmh);
    game::SpeedTail::show(kmh, up, down);
    EXPECT_EQ(up->activeSelf(), upOn);
    EXPECT_EQ(down->activeSelf(), !upOn);
  }
  // On the dashboard: standing, the lower tail shows.
  Gauges g;
  EXPECT_TRUE(g.on("Canvas/Tail/Down"));
  EXPECT_FALSE(g.on("Canvas/Tail/Up"));
}

TEST(InteriorGEAR, ShowsNeutralAndGearsOneToEight) {
  // Neutral wins over whatever gear number comes with it.
  EXPECT_EQ(game::InteriorGEAR::gearText(true, 3), "N");
  // Gears are counted from 0 but shown from 1, so gear 0 reads "1" and gear 7 reads "8". Numbers
  // outside that range give an empty text.
  for (int gear = 0; gear <= 7; ++gear)
    EXPECT_EQ(game::InteriorGEAR::gearText(false, gear), std::to_string(gear + 1));
  EXPECT_EQ(game::InteriorGEAR::gearText(false, 8), "");
  EXPECT_EQ(game::InteriorGEAR::gearText(false, -1), "");

  // Through the older package: the label follows the car, and keeps its text for a gear it cannot show.
  Gauges g;
  // The comparison comes before the driving, so the rounds see the label after 0, 8, 16 and 24
  // frames.
  for (int i = 0; i < 4; ++i) {
    std::string expected = game::InteriorGEAR::gearText(g.old->neutral(), g.old->currentGear());
    if (!expected.empty()) {
      EXPECT_EQ(g.text("Canvas/Gear"), expected);
    }
    g.accelerate(8);
  }
  // The scene starts the label at "-", so this fails if every comparison above was skipped and no
  // gear was ever written.
  EXPECT_NE(g.text("Canvas/Gear"), "-");
}

// Cutting drops the fraction on both sides of zero, so -3.7 gives "-3" and -0.4 gives "0" without
// a sign. Converting NaN or 1e12 straight to int is undefined in C++, so the text function must
// settle those itself: 0 and the largest 32-bit int.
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
  g.accelerate(30);
  EXPECT_EQ(g.text("Canvas/Kmh"), game::InteriorKMH::speedText(g.old->speedKmh()));
}

TEST(InteriorRPM, TheCabinLightAndTheLampShowFromTheirThresholdUp) {
  Gauges g;
  auto* light = g.w->findByPath("Car/CabinLight")->component<engine::MeshRenderer>();
  auto* lamp = g.w->findByPath("Canvas/Lamp")->component<engine::Image>();
  auto* cabin = g.w->findByPath("Car/CabinLight")->component<game::InteriorRPM>();
  auto* indicator = g.w->findByPath("Canvas/Lamp")->component<game::RPMindicator>();
  // With the threshold at 0 both stay on whenever the engine turns.
  EXPECT_TRUE(light->enabled());
  EXPECT_TRUE(lamp->enabled());
  g.accelerate(10);
  // Exactly at the revolutions read now, on; just above them, off. A frame of no time moves no reading.
  for (auto [above, shown] : {std::pair{0.0f, true}, {1.0f, false}, {0.0f, true}}) {
    // Each threshold is taken from the package its own component reads, since the two may report
    // different revolutions.
    cabin->minRPM = g.car->engineRpm() + above;
    indicator->minRPM = g.old->engineRpm() + above;
    // The step lets both components act on the new threshold. The last round repeats the first to
    // show that they also come back on.
    g.w->step(0.0f);
    EXPECT_EQ(light->enabled(), shown);
    EXPECT_EQ(lamp->enabled(), shown);
  }
}

TEST(NOSslider, ShowsTheNitrousLeftInTheShownCar) {
  Gauges g;
  auto* bar = g.w->findByPath("Canvas/Nitrous")->component<engine::Slider>();
  auto* nos = g.w->findByPath("Canvas/Nitrous")->component<game::NOSslider>();
  // A value is planted by hand, so the component has to overwrite it during the step for the bar
  // to match.
  bar->setValue(0.25f);
  g.w->step(0.05f);
  EXPECT_FLOAT_EQ(bar->value(), g.old->nitrousRemaining());
  EXPECT_FLOAT_EQ(nos->NOSremaining, g.old->nitrousRemaining());

  // Without a car on the display the bar keeps what it showed last.
  g.w->findActive("Dashboard")->component<engine::OldDashboardDisplay>()->car = nullptr;
  // The same planted value must now survive the frame: with no car the component may not write the
  // bar, not even a zero.
  bar->setValue(0.25f);
  g.w->step(0.05f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

}  // namespace
