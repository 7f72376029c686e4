/*
 * Opens small menu scenes written as JSON and checks the options screen, the idle attract mode,
 * the wheel and body sliders, the tester codes and the bloom switch. The tests act through
 * component methods, simulated input or changed preferences, then read labels, objects, renderer
 * state and stored keys. Preferences that a component should find at start-up are written before
 * open(), and a frame is played wherever the component reacts only as time passes. open() also
 * reports errors logged during loading, so a broken scene shows up before the checks that depend
 * on it.
 */
#include "game/garage/options.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/screen_effects.h"
#include "game/game_fixture.h"
#include "game/garage/activity_detector.h"
#include "game/garage/cheat_controller.h"
#include "game/garage/details_tuning1.h"
#include "game/garage/showroom_shortcuts.h"

namespace {

using nlohmann::json;

// The braces count: the innermost pair makes a key and value, the next an object, the outer one an
// array. Dropping a level would make "components" an object instead of a list.
json labelled(const char* name) {
  return {{"name", name}, {"components", {{{"type", "Label"}}}}};
}

// Errors are read once, right after loading, so those logged in later frames are not covered.
// ADD_FAILURE records the error and lets the test go on.
void open(gametest::GameWorld& w, json objects) {
  w.open("MainMenu", json{{"format", 1}, {"objects", objects}}.dump());
  for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
}

// The options screen with its outputs bound to labels under UI. Blur starts disabled, so that
// opening the options has something to switch on.
struct OptionsScreen {
  gametest::GameWorld w;
  explicit OptionsScreen(const std::function<void(engine::Prefs&)>& before = {}) {
    // Runs before the scene opens so that start-up sees the values. The check is needed because
    // calling an empty std::function throws.
    if (before) before(w.prefs());
    open(w, {{{"name", "UI"},
              {"children",
               {labelled("Resolution"),
                labelled("FullScreen"),
                labelled("Quality"),
                labelled("Bloom"),
                {{"name", "Name"}, {"components", {{{"type", "InputField"}}}}}}}},
             {{"name", "Blur"}, {"components", {{{"type", "ScreenBlur"}, {"enabled", false}}}}},
             {{"name", "Options"},
              {"components",
               {{{"type", "Options"},
                 {"PlayerNameInput", "UI/Name"},
                 {"ResolutionOutput", "UI/Resolution"},
                 {"FullScreenOutput", "UI/FullScreen"},
                 {"QualityOutput", "UI/Quality"},
                 {"BloomOutput", "UI/Bloom"},
                 {"Blur", "Blur"}}}}}});
  }
  game::Options& options() { return *w->findByPath("Options")->component<game::Options>(); }
  std::string label(const char* name) {
    return w->findByPath(std::string("UI/") + name)->component<engine::Label>()->text;
  }
  void frame() { w->step(1.0f / 60); }
};

TEST(Options, FirstStartShowsTheDefaultsAndLeavesTheWindowAlone) {
  OptionsScreen g;
  // No frame has been played yet: opening the scene alone fills the labels.
  EXPECT_EQ(g.label("Resolution"), "640x480");
  EXPECT_EQ(g.label("FullScreen"), "False");
  EXPECT_EQ(g.label("Quality"), "Fastest");
  EXPECT_EQ(g.label("Bloom"), "False");
  EXPECT_EQ(g.w->render().screenRequests(), 0u) << "nothing stored: the window keeps its size";
  g.options().OpenOptions();
  EXPECT_TRUE(g.w->findByPath("Blur")->component<engine::ScreenBlur>()->enabled());
  g.options().BackVoid();
  EXPECT_FALSE(g.w->findByPath("Blur")->component<engine::ScreenBlur>()->enabled());
}

TEST(Options, ChoicesWrapAtTheTableEndsAndAreStoredAtOnce) {
  struct Case {
    const char* name;
    const char* key;
    int stored;
    void (game::Options::*press)();
    int expected;
  };
  // Resolutions run from 0 to 2 and qualities from 0 to 4, so a step back from 0 gives 2 or 4. A
  // stored value already past the table moves by plain steps, 7 to 8 or 7 to 6, and is not pulled
  // back into it.
  const Case cases[] = {
      {"previous resolution from 0", "Resolution", 0, &game::Options::PreviousResolution, 2},
      {"next resolution from 2", "Resolution", 2, &game::Options::NextResolution, 0},
      {"next quality from 4", "Quality", 4, &game::Options::NextQuality, 0},
      {"previous quality from 0", "Quality", 0, &game::Options::PreviousQuality, 4},
      {"next quality past the table", "Quality", 7, &game::Options::NextQuality, 8},
      {"previous quality past the table", "Quality", 7, &game::Options::PreviousQuality, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsScreen g([&](engine::Prefs& p) { p.setInt(c.key, c.stored); });
    (g.options().*c.press)();
    EXPECT_EQ(g.w.prefs().getInt(c.key), c.expected);
  }

  // A stored quality outside the table shows no name and sets no level.
  OptionsScreen g([](engine::Prefs& p) { p.setInt("Quality", 7); });
  // Set after opening, so the frame below is what must leave it alone. A 7 that was applied or cut
  // down to the table's last entry would replace the 3.
  g.w->render().setQualityLevel(3);
  g.frame();
  EXPECT_EQ(g.label("Quality"), "");
  EXPECT_EQ(g.w->render().qualityLevel(), 3);
}

TEST(Options, ResolutionAndFullScreenGoToTheWindowOnlyWhenChanged) {
  OptionsScreen g;
  // Idle frames must not ask for the window again; otherwise the request count would grow with
  // every frame.
  g.frame();
  g.frame();
  EXPECT_EQ(g.w->render().screenRequests(), 0u);
  // The request is counted before another frame is played, so it has to go out within the press
  // itself.
  g.options().NextResolution();
  EXPECT_EQ(g.w->render().screenRequests(), 1u);
  EXPECT_EQ(g.w->render().screenWidth, 800);
  EXPECT_EQ(g.w->render().screenHeight, 600);
  g.options().ChangeFullScreen();
  EXPECT_TRUE(g.w->render().fullScreen);
  EXPECT_EQ(g.w.prefs().getInt("FullScreen"), 1);
  // Two presses made two requests, and this frame must not add a third.
  g.frame();
  EXPECT_EQ(g.w->render().screenRequests(), 2u);
  // Two presses take the choice from off to on and back, and the result is stored as 0.
  g.options().ChangeBloom();
  g.options().ChangeBloom();
  EXPECT_EQ(g.w.prefs().getInt("Bloom"), 0);

  // The typed name is read back after a frame has run, under the key spelt exactly as it is here.
  g.w->findByPath("UI/Name")->component<engine::InputField>()->type("Ann");
  g.frame();
  EXPECT_EQ(g.w.prefs().getString("PLayerName"), "Ann");
}

TEST(ActivityDetector, AttractModeStartsJustAfterTheThresholdAndAClickEndsIt) {
  gametest::GameWorld w;
  json objects = json::array();
  for (const char* n : {"Camera", "Canvas", "Path1", "Path2", "Path3", "Canvas2", "Animated"})
    objects.push_back({{"name", n}});
  objects.push_back({{"name", "Detector"},
                     {"components",
                      {{{"type", "ActivityDetector"},
                        {"CameraAction", "Camera"},
                        {"Canvas", "Canvas"},
                        {"PathCamera1", "Path1"},
                        {"PathCamera2", "Path2"},
                        {"PathCamera3", "Path3"},
                        {"Canvas2", "Canvas2"},
                        {"AnimatorCamera", "Animated"}}}}});
  open(w, objects);
  // Attract mode is judged by two objects together: the first camera path is on and the normal
  // canvas is off.
  auto attract = [&] {
    return w->findByPath("Path1")->activeSelf() && !w->findByPath("Canvas")->activeSelf();
  };
  // Idle time is measured from the component's own mark. Steps of 0.25 s are exact in binary, so
  // the loop ends at 9.75 s, the next step lands on 10 s and the one after on 10.25 s, with no
  // rounding to blur the limit.
  float started = w->findByPath("Detector")->component<game::ActivityDetector>()->lastInteractionTime;
  while (w->time().time() - started < 10.0f - 0.25f) w->step(0.25f);
  w->step(0.25f);
  EXPECT_FLOAT_EQ(w->time().time() - started, 10.0f);
  EXPECT_FALSE(attract()) << "at exactly 10 s";
  w->step(0.25f);
  EXPECT_TRUE(attract()) << "just over 10 s";
  EXPECT_TRUE(w->findByPath("Canvas2")->activeSelf());
  EXPECT_FALSE(w->findByPath("Camera")->activeSelf());

  w->input().pressMouse(0);
  w->step(0.25f);
  EXPECT_FALSE(attract());
  EXPECT_TRUE(w->findByPath("Camera")->activeSelf());
  // 41 steps make 10.25 s since the click. 40 would stop at exactly 10 s, where attract mode has
  // not begun. The button is never released in between.
  for (int i = 0; i < 41; ++i) w->step(0.25f);
  EXPECT_TRUE(attract()) << "a held mouse button counts only in the frame it went down";
}

TEST(DetailsTuning1, SlidersMoveTheWheelsAndBodyFromStockAndBackStoresByName) {
  gametest::GameWorld w;
  // Both cars get the same six child names, so the entries must refer to parts by path, such as
  // "M3/FL".
  json parts = json::array(), entries = json::array();
  for (const char* n : {"FL", "FR", "RL", "RR", "Body", "Tuning"}) parts.push_back({{"name", n}});
  for (const char* car : {"M3", "M4"})
    entries.push_back({{"name", car},
                       {"WheelFL", std::string(car) + "/FL"},
                       {"WheelFR", std::string(car) + "/FR"},
                       {"WheelRL", std::string(car) + "/RL"},
                       {"WheelRR", std::string(car) + "/RR"},
                       {"Body", std::string(car) + "/Body"},
                       {"Tuning", std::string(car) + "/Tuning"},
                       {"StockWheelFL", {-0.8, 0.3, 1.4}},
                       {"StockWheelFR", {0.8, 0.3, 1.4}},
                       {"StockWheelRL", {-0.8, 0.3, -1.4}},
                       {"StockWheelRR", {0.8, 0.3, -1.4}},
                       {"StockBody", {0, 0.5, 0}},
                       {"StockTuning", {0, 1.1, -0.2}}});
  // Only M4 has something stored, which lets the test tell stock positions from stored ones when
  // it changes cars.
  w.prefs().setFloat("M4_FrontHeight", 0.2f);
  json sliders = json::array(), sliderPaths = json::array();
  // The range of -10 to 10 holds every value used here, the largest being a camber of 6.
  for (const char* n : {"S0", "S1", "S2", "S3", "S4", "S5"}) {
    sliders.push_back(
        {{"name", n}, {"components", {{{"type", "Slider"}, {"minValue", -10}, {"maxValue", 10}}}}});
    sliderPaths.push_back(std::string("UI/") + n);
  }
  // The selector and the tuning component sit on the same object; the test changes cars by setting
  // the selector's index.
  open(w, {{{"name", "M3"}, {"children", parts}},
           {{"name", "M4"}, {"children", parts}},
           {{"name", "UI"}, {"children", sliders}},
           {{"name", "Garage"},
            {"components",
             {{{"type", "CarSelector"}},
              {{"type", "DetailsTuning1"}, {"car", entries}, {"Sliders", sliderPaths}}}}}});
  auto& fit = *w->findByPath("Garage")->component<game::DetailsTuning1>();
  auto at = [&](const char* p) { return w->findByPath(p); };
  // Positions come from float sums, so they are compared within a ten-thousandth of a unit.
  auto near = [](engine::Vec3 a, engine::Vec3 b) { return engine::Vec3::distance(a, b) < 1e-4f; };
  // Compares rotations by the dot product of their quaternions, taking the absolute value because
  // q and -q are the same rotation. The limit allows about half a degree, so 3 and -3 degrees,
  // whose product is about 0.9986, are told apart.
  auto turned = [&](const char* p, float degrees) {
    engine::Quat a = at(p)->localRotation(), b = engine::Quat::euler({0, degrees, 0});
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.99999f;
  };

  EXPECT_TRUE(near(at("M3/FL")->localPosition(), {-0.8f, 0.3f, 1.4f})) << "stock with nothing stored";
  fit.SetFrontCamber(3);
  fit.SetFrontOffSet(0.05f);
  fit.SetFrontHeight(0.1f);
  fit.SetBackHeight(0.07f);
  // Camber is mirrored: the left wheel turns by 3 degrees and the right by -3.
  EXPECT_TRUE(turned("M3/FL", 3));
  EXPECT_TRUE(turned("M3/FR", -3));
  // The offset moves both front wheels towards the middle: -0.8 + 0.05 gives -0.75, and 0.8 - 0.05
  // gives 0.75.
  EXPECT_TRUE(near(at("M3/FL")->localPosition(), {-0.75f, 0.3f, 1.4f}));
  EXPECT_TRUE(near(at("M3/FR")->localPosition(), {0.75f, 0.3f, 1.4f}));
  // The front height raises the body from 0.5 to 0.6 and the tuning part from 1.1 to 1.2. The back
  // height of 0.07 appears in neither sum.
  EXPECT_TRUE(near(at("M3/Body")->localPosition(), {0, 0.6f, 0}));
  EXPECT_TRUE(near(at("M3/Tuning")->localPosition(), {0, 1.2f, -0.2f}));
  EXPECT_TRUE(near(at("M3/RL")->localPosition(), {-0.8f, 0.3f, -1.4f}));

  // The setters move the parts and Back() writes the values, under keys that begin with the
  // selected car's name.
  fit.Back();
  EXPECT_FLOAT_EQ(w.prefs().getFloat("M3_FrontCamber"), 3);
  EXPECT_FLOAT_EQ(w.prefs().getFloat("M3_FrontOffset"), 0.05f);
  EXPECT_FLOAT_EQ(w.prefs().getFloat("M3_FrontHeight"), 0.1f);
  EXPECT_FLOAT_EQ(w.prefs().getFloat("M3_BackHeight"), 0.07f);
  EXPECT_FALSE(w.prefs().hasKey("M4_FrontCamber"));

  // Moved but not stored, then browsed away and back: the stored values return.
  fit.SetFrontCamber(6);
  // The tuning component notices the new index during the next frame. M4's body then stands at its
  // stock 0.5 plus the stored 0.2.
  w->findByPath("Garage")->component<game::CarSelector>()->CarSelected = 1;
  w->step(1.0f / 60);
  EXPECT_TRUE(near(at("M4/Body")->localPosition(), {0, 0.7f, 0}));
  EXPECT_FLOAT_EQ(at("UI/S4")->component<engine::Slider>()->value(), 0.2f)
      << "the slider shows the stored height";
  // Coming back must give the stored 3 degrees, not the 6 that were set but never stored.
  w->findByPath("Garage")->component<game::CarSelector>()->CarSelected = 0;
  w->step(1.0f / 60);
  EXPECT_TRUE(turned("M3/FL", 3));
}

TEST(CheatController, CodesAreExactAndTheFieldIsOffWithoutTesterTools) {
  // Shared by two worlds that differ in their configuration, so a different outcome comes from
  // that setting and not from the scene.
  auto scene = [](gametest::GameWorld& w) {
    open(w, {{{"name", "Panel"}, {"active", false}},
             {{"name", "Field"}, {"components", {{{"type", "InputField"}}}}},
             {{"name", "Menu"}},
             {{"name", "Cheats"},
              {"components",
               {{{"type", "CheatController"},
                 {"CheatUI", "Panel"},
                 {"CheatField", "Field"},
                 {"MenuCanvas", "Menu"}}}}}});
  };
  engine::WorldConfig cfg;
  // Has to be set before the world is built, since the configuration is passed to its constructor.
  cfg.testerTools = true;
  gametest::GameWorld w(cfg);
  w.prefs().setInt("Money", 1000);
  w.prefs().setInt("CarSelected", 4);
  scene(w);
  auto& field = *w->findByPath("Field")->component<engine::InputField>();
  // Enters a code as a tester would. The key combination is pressed only while the panel is
  // closed, because a refused code leaves it open. Return is released and a further frame played
  // so that the next call makes a fresh key press.
  auto enter = [&](const std::string& code) {
    if (!w->findByPath("Panel")->activeSelf()) {
      w->input().pressKey(engine::Key::LeftControl);
      w->input().pressKey(engine::Key::Backslash);
      w->step(1.0f / 60);
      w->input().releaseKey(engine::Key::Backslash);
      w->input().releaseKey(engine::Key::LeftControl);
    }
    field.setText(code);
    w->input().pressKey(engine::Key::Return);
    w->step(1.0f / 60);
    w->input().releaseKey(engine::Key::Return);
    w->step(1.0f / 60);
  };
  struct Case {
    const char* code;
    const char* answer;
  };
  // One exact code, the same code with a trailing space, and a known code in lower case; the last
  // two are refused. The answer replaces the text in the field and the panel stays up.
  const Case answers[] = {{"GoodGuess :))", "Ok, This Works."},
                          {"GoodGuess :)) ", "Not Lucky :("},
                          {"goldrushking", "Not Lucky :("}};
  for (const Case& c : answers) {
    SCOPED_TRACE(c.code);
    enter(c.code);
    EXPECT_EQ(field.text, c.answer);
    EXPECT_TRUE(w->findByPath("Panel")->activeSelf());
  }
  enter("GoldRushKing");
  EXPECT_EQ(w.prefs().getInt("Money"), 6000);
  // The code works again on a second entry, adding 5000 each time: 1000, 6000, 11000. Unlike the
  // answers above, it closes the panel.
  enter("GoldRushKing");
  EXPECT_EQ(w.prefs().getInt("Money"), 11000);
  EXPECT_FALSE(w->findByPath("Panel")->activeSelf());
  // The combination has already shown the canvas; the code then hides and shows it.
  enter("ShowMePhotos");
  EXPECT_FALSE(w->findByPath("Menu")->activeSelf());
  enter("ShowMePhotos");
  EXPECT_TRUE(w->findByPath("Menu")->activeSelf());
  // Money and CarSelected were stored at the start of the test so that their removal can be seen
  // here.
  enter("WipeAllSavedRecord");
  EXPECT_FALSE(w.prefs().hasKey("Money"));
  EXPECT_FALSE(w.prefs().hasKey("CarSelected"));

  // A world with the default configuration. Both ways in are tried: the key combination, and then
  // the check itself.
  gametest::GameWorld shipped;
  shipped.prefs().setInt("Money", 1000);
  scene(shipped);
  shipped->input().pressKey(engine::Key::LeftControl);
  shipped->input().pressKey(engine::Key::Backslash);
  shipped->step(1.0f / 60);
  EXPECT_FALSE(shipped->findByPath("Panel")->activeSelf());
  shipped->findByPath("Field")->component<engine::InputField>()->setText("GoldRushKing");
  // Called directly, past the closed panel, so the method has to refuse the code by itself; hiding
  // the panel would not be enough.
  shipped->findByPath("Cheats")->component<game::CheatController>()->CheckCheat();
  EXPECT_EQ(shipped.prefs().getInt("Money"), 1000);
}

TEST(CameraLoadOptions, BloomFollowsTheStoredChoice) {
  gametest::GameWorld w;
  open(w, {{{"name", "Bloom"}, {"components", {{{"type", "Bloom"}}}}},
           {{"name", "Camera"}, {"components", {{{"type", "CameraLoadOptions"}, {"Bloom", "Bloom"}}}}}});
  auto& bloom = *w->findByPath("Bloom")->component<engine::Bloom>();
  EXPECT_FALSE(bloom.enabled()) << "nothing stored disables it";
  // Changed while the scene is running, so the component has to read the key again in a later
  // frame and not just at start-up.
  w.prefs().setInt("Bloom", 1);
  w->step(1.0f / 60);
  EXPECT_TRUE(bloom.enabled());
  // A stored 2 leaves the effect on, just as 1 does.
  w.prefs().setInt("Bloom", 2);
  w->step(1.0f / 60);
  EXPECT_TRUE(bloom.enabled());
}

}  // namespace
