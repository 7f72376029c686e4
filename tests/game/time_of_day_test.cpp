/*
 * Checks how the stored "Weather" preset, the time slider and the rain toggle drive the sky
 * material, the three lighting sets and the rain object. Most tests build a TimeOfDay, which
 * stores the preset and materials and then opens the scene, so that start-up code finds them.
 * Despite its name the "Weather" key holds the time of day; the rain toggle must leave it alone.
 * The last tests use a smaller scene for the rain object that follows the player.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render.h"
#include "engine/ui.h"
#include "game/driving/rain_activator.h"
#include "game/driving/sky_box_changer.h"
#include "game/game_fixture.h"

namespace {

// The three lighting sets start off, as a driving scene ships them; the slider stands where `sliderAt` says.
std::string timeScene(float sliderAt, bool withSlider = true) {
  // Without the slider the TimeSetSlider loses just its reference. The slider object itself stays
  // in the scene, so nothing may find it by another route.
  std::string slider = withSlider ? R"(, "slider": "Canvas/Time")" : "";
  return R"({"format": 1, "objects": [
    {"name": "Sky", "components": [{"type": "SkyBoxChanger", "DayMaterial": "DaySky", "NightMaterial": "NightSky",
      "EveningMaterial": "EveningSky", "DayObject": "Lights/Day", "NightObject": "Lights/Night",
      "EveningObject": "Lights/Evening"}]},
    {"name": "Lights", "children": [
      {"name": "Day", "active": false}, {"name": "Night", "active": false}, {"name": "Evening", "active": false}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Time", "components": [{"type": "Slider", "maxValue": 5, "value": )" +
         std::to_string(sliderAt) + R"(}]},
      {"name": "Rain", "components": [{"type": "Toggle"}]}]},
    {"name": "TimeSlider", "components": [{"type": "TimeSetSlider", "skyboxChanger": "Sky")" +
         slider + R"(}]},
    {"name": "Weather", "components": [{"type": "RainActivator", "RainParticles": "RainFx"},
      {"type": "WeatherSetToggle", "WeatherToggle": "Canvas/Rain", "rainActivator": "Weather"}]},
    {"name": "RainFx", "active": false}]})";
}

// A driving scene opened with a given preset. The materials and the preference come before open(),
// because the preset is applied as the scene starts.
struct TimeOfDay {
  gametest::GameWorld w;
  explicit TimeOfDay(const std::string& weather, float sliderAt = 1, bool withSlider = true) {
    for (const char* m : {"DaySky", "NightSky", "EveningSky"})
      w.content->put(std::string("materials/") + m + ".material", R"({"format": 1, "shader": "Standard"})");
    // An empty text means a first visit: the key is left out altogether, which the hasKey() checks
    // rely on.
    if (!weather.empty()) w.prefs().setString("Weather", weather);
    w.open("Drive", timeScene(sliderAt, withSlider));
  }
  // Empty when no sky material is set, which is what an unknown preset has to leave behind.
  std::string sky() {
    auto& m = w->render().skyMaterial();
    return m ? m->name() : "";
  }
  // Joins the names of the lighting sets that are on. Two sets on at once would give "DayNight"
  // and match no expected value, so comparing with one name also proves that the others are off.
  std::string lit() {
    std::string on;
    for (const char* n : {"Day", "Night", "Evening"})
      if (w->findByPath(std::string("Lights/") + n)->activeSelf()) on += n;
    return on;
  }
  engine::Slider& slider() { return *w->findByPath("Canvas/Time")->component<engine::Slider>(); }
  game::SkyBoxChanger& changer() { return *w->findByPath("Sky")->component<game::SkyBoxChanger>(); }
};

TEST(SkyBoxChanger, PresetsSetTheSkyTheLightsAndTheStoredWeather) {
  struct Case {
    // The preset is chosen through a member pointer, so one loop body covers the three methods.
    void (game::SkyBoxChanger::*choose)();
    const char* weather;
  };
  for (Case c :
       {Case{&game::SkyBoxChanger::SetTimeDay, "Day"}, Case{&game::SkyBoxChanger::SetTimeEvening, "Evening"},
        Case{&game::SkyBoxChanger::SetTimeNight, "Night"}}) {
    SCOPED_TRACE(c.weather);
    TimeOfDay t("");
    // From another preset, so that the switch also turns the previous lighting set off.
    t.changer().SetTimeNight();
    (t.changer().*c.choose)();
    EXPECT_EQ(t.w.prefs().getString("Weather"), c.weather);
    EXPECT_EQ(t.sky(), std::string(c.weather) + "Sky");
    EXPECT_EQ(t.lit(), c.weather);
  }
}

TEST(SkyBoxChanger, StartAppliesTheStoredPresetAndIgnoresAnythingElse) {
  struct Case {
    const char* stored;
    const char* sky;
    const char* lit;
  };
  // Names are matched exactly: "night" in lower case is as unknown as no value at all, and leaves
  // both sky and lights untouched.
  for (Case c : {Case{"Day", "DaySky", "Day"}, Case{"Evening", "EveningSky", "Evening"},
                 Case{"Night", "NightSky", "Night"}, Case{"night", "", ""}, Case{"", "", ""}}) {
    SCOPED_TRACE(c.stored);
    TimeOfDay t(c.stored);
    EXPECT_EQ(t.sky(), c.sky);
    EXPECT_EQ(t.lit(), c.lit);
  }
}

TEST(TimeSetSlider, StartPlacesTheSliderOnTheStoredPresetWithoutStoringOne) {
  struct Case {
    const char* stored;
    float sceneValue;
    float step;
  };
  // Evening is step 0, Day 1 and Night 2. A missing or unknown preset puts the slider on 1
  // whatever the scene's own value was, but it does not count as choosing Day.
  for (Case c : {Case{"Evening", 1, 0}, Case{"Day", 4, 1}, Case{"Night", 0, 2}, Case{"Night", 1, 2},
                 Case{"", 3, 1}, Case{"Dusk", 0, 1}}) {
    SCOPED_TRACE(std::string(c.stored) + " from " + std::to_string(c.sceneValue));
    TimeOfDay t(c.stored, c.sceneValue);
    EXPECT_EQ(t.slider().value(), c.step);
    EXPECT_EQ(t.slider().minValue, 0);
    // The scene gives the slider a maximum of 5, so a 2 here shows that the range is set by the
    // code.
    EXPECT_EQ(t.slider().maxValue, 2);
    EXPECT_TRUE(t.slider().wholeNumbers);
    // The player's preset is not overwritten, and nothing is stored on a first visit.
    EXPECT_EQ(t.w.prefs().hasKey("Weather"), *c.stored != 0);
    EXPECT_EQ(t.w.prefs().getString("Weather"), c.stored);
    // Nor does the scene's own slider position switch the lights.
    bool preset = std::string(c.stored) == "Evening" || std::string(c.stored) == "Day" ||
                  std::string(c.stored) == "Night";
    EXPECT_EQ(t.lit(), preset ? c.stored : "");
  }
}

TEST(TimeSetSlider, MovingTheSliderChoosesByTheIntegerPart) {
  // Starting from Night puts the slider on 2, so setting it to 0 is a real change.
  TimeOfDay t("Night");
  t.slider().setValue(0);
  EXPECT_EQ(t.w.prefs().getString("Weather"), "Evening");
  EXPECT_EQ(t.lit(), "Evening");
  t.slider().setValue(2);
  EXPECT_EQ(t.w.prefs().getString("Weather"), "Night");
  auto* time = t.w->findByPath("TimeSlider")->component<game::TimeSetSlider>();
  // Calling the handler directly lets a fractional value through, whatever the slider does with
  // whole numbers. 1.9 is cut to 1, which is Day; rounding would give Night.
  time->OnSliderValueChanged(1.9f);
  EXPECT_EQ(t.w.prefs().getString("Weather"), "Day");
  // Values outside the three steps change nothing. 1e30 does not fit an int, so it also guards
  // against converting before the range is checked.
  for (float odd : {3.0f, -1.5f, 1e30f}) time->OnSliderValueChanged(odd);
  EXPECT_EQ(t.w.prefs().getString("Weather"), "Day");
}

TEST(TimeSetSlider, WithoutASliderLogsAndDoesNothing) {
  TimeOfDay t("", 1, false);
  EXPECT_TRUE(t.w->log().contains("Slider is not assigned!"));
  EXPECT_FALSE(t.w.prefs().hasKey("Weather"));
}

TEST(WeatherSetToggle, TheToggleShowsAndHidesTheRainAndStoresNothing) {
  TimeOfDay t("");
  auto* toggle = t.w->findByPath("Canvas/Rain")->component<engine::Toggle>();
  engine::SceneObject* rain = t.w->findByPath("RainFx");
  toggle->setIsOn(true);
  EXPECT_TRUE(rain->activeSelf());
  toggle->setIsOn(false);
  EXPECT_FALSE(rain->activeSelf());
  // The rain is left on before the component is destroyed. A listener that was still connected
  // would then hide it, and the last check would notice.
  toggle->setIsOn(true);
  EXPECT_FALSE(t.w.prefs().hasKey("Weather"));

  // Once the component has gone the toggle no longer reaches the rain.
  t.w->destroy(t.w->findByPath("Weather"));
  t.w->step(0.02f);
  toggle->setIsOn(false);
  EXPECT_TRUE(rain->activeSelf());
}

constexpr const char* kRainScene = R"({"format": 1, "objects": [
  {"name": "Car", "tag": "Player", "position": [10, 0, 0]},
  {"name": "Rain", "components": [{"type": "RainObjScript"}]}]})";

TEST(RainObjScript, EasesAboveTheTargetLateInTheFrameAndLooksDown) {
  gametest::GameWorld w;
  w.open("Drive", kRainScene);
  engine::SceneObject* rain = w->findActive("Rain");
  engine::SceneObject* car = w->findActive("Car");
  // Each frame covers 0.125 of the way to 22 m above the car, whatever the frame's length.
  engine::Vec3 from = rain->position();
  // From the origin this frame would reach (1.25, 2.75, 0), an eighth of (10, 22, 0). The long 0.5
  // s step shows that the share does not grow with the frame time.
  w->step(0.5f);
  EXPECT_LT(engine::Vec3::distance(rain->position(), engine::Vec3::lerp(from, {10, 22, 0}, 0.125f)), 1e-4f);
  car->setPosition({10, 0, 40});
  w->step(0.02f);
  // The direction is taken from the positions after the step. It matches if the rain turns after
  // it has moved and after the car has reached its new place.
  engine::Vec3 to = (car->position() - rain->position()).normalized();
  EXPECT_LT(engine::Vec3::distance(rain->forward(), to), 1e-4f);
}

TEST(RainObjScript, WithoutATargetLogsOnceAndStaysPut) {
  gametest::GameWorld w;
  w.open("Drive", R"({"format": 1, "objects": [
    {"name": "Rain", "position": [1, 2, 3], "components": [{"type": "RainObjScript"}]}]})");
  // Tagged after the scene has opened, so a search repeated in each frame would find it and move
  // the rain. The target is looked up once, and the message therefore also appears once over three
  // frames.
  engine::SceneObject* late = w->createObject("Late");
  late->setTag("Player");
  w->stepFrames(3, 0.02f);
  EXPECT_EQ(w->findActive("Rain")->position(), (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(w->log().count("No object found with tag 'Player'. Make sure it exists in the scene."), 1u);
}

}  // namespace
