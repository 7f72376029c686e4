/*
 * Checks the garage's upgrade screen by running it in a small game world: stages are browsed,
 * bought and fitted, and the results are read from preferences, labels, sliders, pictures and
 * sounds. The Upgrades fixture builds that world from a generated price table and hands out the
 * tuning component, the car selector and the audio source. The two components share the selected
 * vehicle and its stats, so a test picks a vehicle on the selector and steps a frame before it
 * reads the tuning. Stored preferences must be in place before the scene opens.
 */
#include "game/garage/performance_tuning.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs.h"
#include "engine/screen_effects.h"
#include "game/game_fixture.h"
#include "game/garage_scene.h"

namespace {

using nlohmann::json;
constexpr float kFrame = 1.0f / 60;

// Every vehicle has three engine and turbo stages and two brake stages; stage s costs 100 * (s + 1) and adds
// 10, 20 or 30 times (s + 1). The base stats equal the catalogue's: 100, 50 and 200 times (i + 1).
json upgradeTable() {
  json cars = json::array();
  for (int i = 0; i < game::kVehicleCount; ++i) {
    json engine = json::array(), turbo = json::array(), brake = json::array();
    for (int s = 0; s < 3; ++s) {
      engine.push_back({{"price", 100 * (s + 1)}, {"HP", 10.0 * (s + 1)}});
      turbo.push_back({{"price", 100 * (s + 1)}, {"NM", 20.0 * (s + 1)}});
      // Brakes end at stage 1, so a test that walks to the end of a list must use 1 as the last
      // index here and 2 for the others.
      if (s < 2) brake.push_back({{"price", 100 * (s + 1)}, {"BNM", 30.0 * (s + 1)}});
    }
    // The names have to be the catalogue's own, in its order: purchase and stats keys begin with
    // the name, as in "M3_EngineUnlocked_", while fitted-level keys begin with the index, as in
    // "3_EngineLevelSelected_".
    cars.push_back({{"CarName", std::string(game::kVehicleNames[static_cast<size_t>(i)])},
                    {"CarEngine", engine},
                    {"CarTurbo", turbo},
                    {"CarBrake", brake},
                    {"Torque", 100.0 * (i + 1)},
                    {"HorsePower", 50.0 * (i + 1)},
                    {"BrakeTorque", 200.0 * (i + 1)}});
  }
  return cars;
}

// Owns the world and a view into it. The view is built from the world, so w has to stay declared
// before view.
struct Upgrades {
  gametest::GameWorld w;
  gametest::GarageView view{*w};

  // The callback fills the preferences before the scene opens, so that the components find the
  // values when they start. An empty callback leaves the preferences as they are.
  explicit Upgrades(const std::function<void(engine::Prefs&)>& before = {}) {
    if (before) before(w.prefs());
    for (const char* clip : {"Click", "Bought", "TooPoor", "Fit0", "Fit1", "Fit2"})
      w.content->put(std::string("clips/") + clip + ".clip", R"({"format": 1})");
    for (const char* sprite : {"Engine", "Turbo", "Brake"})
      w.content->put(std::string("sprites/") + sprite + ".sprite", R"({"format": 1})");
    auto label = [](const char* name) { return json{{"name", name}, {"components", {{{"type", "Label"}}}}}; };
    auto image = [](const char* name) { return json{{"name", name}, {"components", {{{"type", "Image"}}}}}; };
    // The maximum is far above the stats that the tests read back, the largest being 830, so the
    // slider's range does not get in the way of an exact comparison.
    auto bar = [](const char* name) {
      return json{{"name", name}, {"components", {{{"type", "Slider"}, {"maxValue", 10000}}}}};
    };
    gametest::GarageSceneOptions o;
    o.account = false;
    // The fit button, the too-dear panel and the blur begin switched off, so finding one of them
    // on shows that the component did it.
    o.canvasChildren = {label("Level"),
                        label("StagePrice"),
                        label("UpgradeMoney"),
                        {{"name", "BuyStage"}},
                        {{"name", "FitStage"}, {"active", false}},
                        {{"name", "StageTooDear"}, {"active", false}},
                        bar("UpTorque"),
                        bar("UpPower"),
                        bar("UpBrake"),
                        image("Category"),
                        image("NextCategory"),
                        image("PreviousCategory"),
                        {{"name", "Blur"}, {"components", {{{"type", "ScreenBlur"}, {"enabled", false}}}}}};
    // The paths must match the canvas children above. The order in the lists matters too:
    // CategoryImage follows the category numbers 0 engine, 1 turbo and 2 brake, and FitSound is
    // the order of play.
    o.garageComponents = {{{"type", "AudioSource"}},
                          {{"type", "PerformanceTuning"},
                           {"car", upgradeTable()},
                           {"LevelText", "Canvas/Level"},
                           {"PerformancePrice", "Canvas/StagePrice"},
                           {"Buy", "Canvas/BuyStage"},
                           {"Fit", "Canvas/FitStage"},
                           {"NotMoney", "Canvas/StageTooDear"},
                           {"CarTorqueUI", "Canvas/UpTorque"},
                           {"CarHpUI", "Canvas/UpPower"},
                           {"CarBrakeUI", "Canvas/UpBrake"},
                           {"CategoryImage", {"Engine", "Turbo", "Brake"}},
                           {"CategoryImageUI", "Canvas/Category"},
                           {"NextCategoryImageUI", "Canvas/NextCategory"},
                           {"PreviuosCategoryImageUI", "Canvas/PreviousCategory"},
                           {"ButtonSound", "Click"},
                           {"BuySound", "Bought"},
                           {"NotMoneySound", "TooPoor"},
                           {"FitSound", {"Fit0", "Fit1", "Fit2"}},
                           {"MoneyText", "Canvas/UpgradeMoney"},
                           {"Blur", "Canvas/Blur"}}};
    w.open("MainMenu", gametest::garageScene(o));
    // An error logged while the scene opens, such as one about a wrong path in the scene above,
    // fails the test that built the fixture.
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
  }
  game::PerformanceTuning& tuning() { return *view.at("Garage")->component<game::PerformanceTuning>(); }
  game::CarSelector& selector() { return view.selector(); }
  engine::AudioSource& source() { return *view.at("Garage")->component<engine::AudioSource>(); }
  // The sounds share one source, so its clip is the last one that was set; with no clip yet the
  // result is an empty string.
  std::string lastClip() { return source().clip ? source().clip->name : ""; }
  // The tuning takes up a new selection during a frame, so setting the index alone would leave the
  // previous vehicle's stages loaded.
  void browseTo(int vehicle) {
    selector().CarSelected = vehicle;
    frame();
  }
  void frame() { w->step(kFrame); }
};

TEST(PerformanceTuning, FittingSetsTheBasePlusTheOneFittedStageInEachCategory) {
  struct Case {
    int category;
    const char* unlockedKey;
    const char* levelKey;
    const char* statsKey;
    float base, earlierBonus;
    // A pointer to member lets one loop check three different stats of the selected car.
    float game::CarSelector::Cars::*stat;
    const char* bar;
  };
  // Vehicle 3 is "M3": base torque 400, horse power 200, brake torque 800.
  const Case cases[] = {
      {0, "M3_EngineUnlocked_", "3_EngineLevelSelected_", "M3_EngineStats", 200, 20,
       &game::CarSelector::Cars::HorsePower, "UpPower"},
      {1, "M3_TurboUnlocked_", "3_TurboLevelSelected_", "M3_TurboStats", 400, 40,
       &game::CarSelector::Cars::Torque, "UpTorque"},
      {2, "M3_BrakeUnlocked_", "3_BrakeLevelSelected_", "M3_BrakeStats", 800, 30,
       &game::CarSelector::Cars::BrakeTorque, "UpBrake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statsKey);
    // 10000 covers both purchases of a case: 300 + 200 for engine or turbo, 200 + 100 for brakes.
    Upgrades g([](engine::Prefs& p) { p.setInt("Money", 10000); });
    g.browseTo(3);
    // The screen opens on category 0, so the category's number is also the count of moves needed
    // to reach it.
    for (int i = 0; i < c.category; ++i) g.tuning().NextCategory();

    // The last stage of every list is bought first, then the one before it; brakes have two stages.
    int last = c.category == 2 ? 1 : 2;
    // Stepping back from stage 0 wraps round to the last stage of the list.
    g.tuning().PreviousLevel();
    g.frame();
    EXPECT_EQ(g.view.label("Level"), "Level " + std::to_string(last + 1));
    EXPECT_EQ(g.view.label("StagePrice"), std::to_string(100 * (last + 1)) + " $");
    g.tuning().BuyPerformance();
    EXPECT_EQ(g.w.prefs().getInt(c.unlockedKey + std::to_string(last)), 1);
    // Stages are bought one by one: owning the last stage neither needs nor unlocks the one before
    // it.
    EXPECT_FALSE(g.w.prefs().hasKey(c.unlockedKey + std::to_string(last - 1)));
    g.tuning().FitPerformance();
    EXPECT_EQ(g.w.prefs().getInt(c.levelKey), last);

    g.tuning().PreviousLevel();
    g.tuning().BuyPerformance();
    g.tuning().FitPerformance();
    g.frame();
    // The bonus of the stage fitted first has to be gone. For the engine that stage gave 30 and
    // the second gives 20, so the result is 200 + 20 = 220, where adding them up would give 250.
    float expected = c.base + c.earlierBonus;
    EXPECT_EQ(g.w.prefs().getInt(c.levelKey), last - 1);
    EXPECT_FLOAT_EQ(g.w.prefs().getFloat(c.statsKey), expected);
    EXPECT_FLOAT_EQ(g.selector().car[3].*c.stat, expected);
    EXPECT_FLOAT_EQ(g.view.bar(c.bar).value(), expected) << "the upgrade screen's bar is set directly";
    EXPECT_EQ(g.view.label("StagePrice"), "");
    EXPECT_TRUE(g.view.active("Canvas/FitStage"));
    EXPECT_FALSE(g.view.active("Canvas/BuyStage"));
  }
}

TEST(PerformanceTuning, APurchaseNeedsTheStoredBalanceAndWritesItWithTheStage) {
  struct Case {
    const char* name;
    std::optional<int> balance;
    bool buys;
  };
  // Stage 0 costs 100, so these balances lie on the price, just under it and at no value at all.
  const Case cases[] = {{"balance equal to the price", 100, true},
                        {"one unit short", 99, false},
                        {"no balance stored reads as 0", std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Upgrades g([&](engine::Prefs& p) {
      if (c.balance) p.setInt("Money", *c.balance);
    });
    g.frame();
    EXPECT_EQ(g.view.label("UpgradeMoney"), std::to_string(c.balance.value_or(0)) + " $");
    g.tuning().BuyPerformance();
    EXPECT_EQ(g.w.prefs().getInt("AR155_EngineUnlocked_0"), c.buys ? 1 : 0);
    // The default of -1 tells a missing key from a stored 0: a refused purchase must not create a
    // balance, and a paid one leaves 100 - 100 = 0.
    EXPECT_EQ(g.w.prefs().getInt("Money", -1), c.buys ? 0 : c.balance.value_or(-1));
    EXPECT_EQ(g.view.active("Canvas/StageTooDear"), !c.buys);
    EXPECT_EQ(g.view.at("Canvas/Blur")->component<engine::ScreenBlur>()->enabled(), !c.buys);
    EXPECT_EQ(g.lastClip(), c.buys ? "Bought" : "TooPoor");
    // A refusal leaves the panel's blur on until the player goes back, which also replaces the
    // refusal sound with the click.
    if (!c.buys) {
      g.tuning().NotMoneyBack();
      EXPECT_FALSE(g.view.at("Canvas/Blur")->component<engine::ScreenBlur>()->enabled());
      EXPECT_EQ(g.lastClip(), "Click");
    }
  }

  // The balance is read again at the press: money spent elsewhere in the same frame cannot be spent twice.
  Upgrades g([](engine::Prefs& p) { p.setInt("Money", 150); });
  // This frame lets the screen take in 150, enough for the price of 100, before the balance drops
  // to 50 behind its back.
  g.frame();
  g.w.prefs().setInt("Money", 50);
  g.tuning().BuyPerformance();
  EXPECT_EQ(g.w.prefs().getInt("Money"), 50);
  EXPECT_FALSE(g.w.prefs().hasKey("AR155_EngineUnlocked_0"));
}

TEST(PerformanceTuning, FitSoundsPlayInTurn) {
  Upgrades g;
  std::vector<std::string> played;
  // Counted from here, so that anything played while the scene opened does not matter.
  uint64_t plays = g.source().playCount();
  // Three clips and four fittings: the fourth has to start again at the first clip. The play count
  // rises with each call, even though the stage stays the same.
  for (int i = 0; i < 4; ++i) {
    g.tuning().FitPerformance();
    played.push_back(g.lastClip());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"Fit0", "Fit1", "Fit2", "Fit0"}));
  EXPECT_EQ(g.source().playCount(), plays + 4);
}

TEST(PerformanceTuning, ChangingTheVehicleLoadsItsFittedStagesAndStoredStats) {
  // Vehicle 5 is "S63", so its levels are stored under "5_" and its stats and purchases under
  // "S63_".
  Upgrades g([](engine::Prefs& p) {
    p.setInt("5_EngineLevelSelected_", 2);
    p.setInt("5_TurboLevelSelected_", 1);
    p.setFloat("S63_EngineStats", 333);
    p.setInt("S63_EngineUnlocked_2", 1);
  });
  g.tuning().NextLevel();  // browsed, not fitted, on vehicle 0
  g.browseTo(5);
  EXPECT_EQ(g.tuning().EngineLevelSelected, 2);
  EXPECT_EQ(g.tuning().TurboLevelSelected, 1);
  // Stages are counted from 0 in the preferences and from 1 on the label, so the stored 2 shows as
  // "Level 3".
  EXPECT_EQ(g.view.label("Level"), "Level 3");
  EXPECT_TRUE(g.tuning().car[5].CarEngine[2].Bought);
  EXPECT_FLOAT_EQ(g.selector().car[5].HorsePower, 333);
  // Only the engine has a stored stat here. Torque therefore stays at the catalogue's 100 * (5 +
  // 1) = 600, although a turbo stage is marked as fitted.
  EXPECT_FLOAT_EQ(g.selector().car[5].Torque, 600) << "no stored torque: the catalogue keeps its own";

  g.browseTo(0);
  EXPECT_EQ(g.tuning().EngineLevelSelected, 0) << "the browsed stage is forgotten";
}

TEST(PerformanceTuning, AStoredStageOutsideItsListReadsAsStageZero) {
  // The brake list has indices 0 and 1, so 3 and 9 lie past its end and -1 before its start.
  for (int stored : {3, 9, -1}) {
    SCOPED_TRACE(stored);
    Upgrades g([&](engine::Prefs& p) { p.setInt("0_BrakeLevelSelected_", stored); });
    // No frame has been stepped by the test yet: the value is already corrected when the scene has
    // opened, with a single warning.
    EXPECT_EQ(g.tuning().BrakeLevelSelected, 0);
    auto warnings = g.w->log().texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "The fitted brake stage " + std::to_string(stored) +
                               " of 'AR155' is not in its list of 2; stage 0 is shown.");
    // Two moves lead from engine past turbo to brake, whose label and price must be those of the
    // stage shown instead.
    g.tuning().NextCategory();
    g.tuning().NextCategory();
    g.frame();
    EXPECT_EQ(g.view.label("Level"), "Level 1");
    EXPECT_EQ(g.view.label("StagePrice"), "100 $");
  }
}

TEST(PerformanceTuning, CategoryPicturesShowCurrentNextAndPrevious) {
  Upgrades g;
  // Gives an empty name for an image without a sprite, so a missing picture fails the comparison
  // instead of crashing the test.
  auto picture = [&](const char* image) {
    auto& sprite = g.view.at(std::string("Canvas/") + image)->component<engine::Image>()->sprite;
    return sprite ? sprite->name : std::string();
  };
  // The steps build on each other. From engine, going back wraps to brake, and going forward from
  // there wraps to engine again; the pictures are read without a frame in between, so the move
  // itself has to set them.
  const struct {
    void (game::PerformanceTuning::*move)();
    const char *current, *next, *previous;
  } steps[] = {{&game::PerformanceTuning::PreviousCategory, "Brake", "Engine", "Turbo"},
               {&game::PerformanceTuning::NextCategory, "Engine", "Turbo", "Brake"},
               {&game::PerformanceTuning::NextCategory, "Turbo", "Brake", "Engine"}};
  for (auto& s : steps) {
    SCOPED_TRACE(s.current);
    (g.tuning().*s.move)();
    EXPECT_EQ(picture("Category"), s.current);
    EXPECT_EQ(picture("NextCategory"), s.next);
    EXPECT_EQ(picture("PreviousCategory"), s.previous);
    EXPECT_EQ(g.lastClip(), "Click");
  }
}

}  // namespace
