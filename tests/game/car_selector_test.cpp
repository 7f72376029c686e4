/*
 * Drives the garage's vehicle browser and the map's vehicle spawner inside a small game world and
 * checks what they leave in the preferences, on the labels and in the log. Garage opens the menu
 * scene; tests then call the selector or click its buttons, step a frame and read the view. The
 * step matters because text labels are refreshed by the frame, while the preferences, the shown
 * vehicle and the buy and select buttons already change within the call. Preferences are the
 * shared state: CarSelected holds the stored choice, Money the balance, and one key per vehicle
 * its ownership.
 */
#include "game/garage/car_selector.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/prefs.h"
#include "game/game_fixture.h"
#include "game/garage/car_selected_button.h"
#include "game/garage/car_spawner.h"
#include "game/garage_scene.h"
#include "support/test_support.h"

namespace {

using gametest::GarageView;
using gametest::priceOf;
constexpr float kFrame = 1.0f / 60;

struct Garage {
  gametest::GameWorld w;
  // Built from the world, so it has to stay declared after w: members are initialised in the order
  // of declaration.
  GarageView view{*w};

  explicit Garage(engine::WorldConfig cfg = {}, const std::function<void(engine::Prefs&)>& before = {})
      : w(std::move(cfg)) {
    // Preferences are written before the scene opens, so that the components find them when they
    // start. A value set later is taken in through Load(), as the first test does.
    if (before) before(w.prefs());
    w.open("MainMenu", gametest::garageScene({.account = false}));
    // A scene that opens with errors fails the test here with the logged text. ADD_FAILURE does
    // not stop the test, so the later checks still run.
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
  }
  game::CarSelector& selector() { return view.selector(); }
  void frame() { w->step(kFrame); }
};

TEST(CarSelector, BrowsingWrapsAtBothEndsAndNeverStoresTheSelection) {
  Garage g;
  g.w.prefs().setInt("CarSelected", 28);
  g.selector().Load();
  g.frame();
  EXPECT_EQ(g.view.label("CarName"), "RS5");
  EXPECT_EQ(g.view.shownVehicle(), "RS5");

  struct Step {
    void (game::CarSelector::*move)();
    int index;
    const char* shown;
  };
  // The rows form one walk, each starting at the index the row before left. The catalogue runs
  // from 0 to 28, so Next from 28 gives 0, Previous from 0 gives 28, and the last two rows step
  // inside the range.
  const Step steps[] = {{&game::CarSelector::Next, 0, "AR155"},
                        {&game::CarSelector::Previous, 28, "RS5"},
                        {&game::CarSelector::Previous, 27, "H2R"},
                        {&game::CarSelector::Next, 28, "RS5"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shown);
    (g.selector().*s.move)();
    g.frame();
    EXPECT_EQ(g.selector().CarSelected, s.index);
    EXPECT_EQ(g.view.label("CarName"), s.shown);
    EXPECT_EQ(g.view.shownVehicle(), s.shown);
    // The default of -1 differs from the stored 28, so a removed key would fail this check as
    // surely as an overwritten one.
    EXPECT_EQ(g.w.prefs().getInt("CarSelected", -1), 28);
  }

  // Two steps lead from 28 over 0 to 1. BackFunc() drops that and returns to the stored 28, and
  // the vehicle is swapped without a frame in between.
  g.selector().Next();
  g.selector().Next();
  g.selector().BackFunc();
  EXPECT_EQ(g.selector().CarSelected, 28);
  EXPECT_EQ(g.view.shownVehicle(), "RS5");
}

TEST(CarSelector, PurchaseNeedsTheWholePriceAndShowsOwnedOnTheNextFrame) {
  struct Case {
    const char* name;
    int balance;
    bool buys;
  };
  // Vehicle 3 costs 4000, as the price label below shows. A balance of 4000 buys it and leaves 0;
  // 3999 is refused and stays 3999.
  const Case cases[] = {{"balance equal to the price", priceOf(3), true},
                        {"one unit short", priceOf(3) - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Garage g({}, [&](engine::Prefs& p) { p.setInt("Money", c.balance); });
    g.selector().SelectCarButton(3);
    g.frame();
    EXPECT_EQ(g.view.label("Locked"), "Locked");
    EXPECT_EQ(g.view.label("CarPrice"), "4000 $");
    EXPECT_EQ(g.view.label("Money"), std::to_string(c.balance) + " $");
    EXPECT_TRUE(g.view.active("Canvas/Buy"));
    EXPECT_FALSE(g.view.active("Canvas/Select"));

    // No frame runs between the click and the next checks: the balance, the ownership key,
    // Unlocked and the buttons must change inside the click itself, while the labels wait for the
    // frame further down.
    g.view.click("Canvas/Buy");
    EXPECT_EQ(g.view.active("Canvas/NotMoney"), !c.buys);
    EXPECT_EQ(g.w.prefs().getInt("Money"), c.buys ? 0 : c.balance);
    EXPECT_EQ(g.w.prefs().getInt("M3"), c.buys ? 1 : 0);
    // getInt() gives 0 for a missing key too, so this check is the one that shows a refused
    // purchase wrote no key at all.
    EXPECT_EQ(g.w.prefs().hasKey("M3"), c.buys);
    EXPECT_EQ(g.selector().car[3].Unlocked, c.buys);
    EXPECT_EQ(g.view.active("Canvas/Buy"), !c.buys);
    EXPECT_EQ(g.view.active("Canvas/Select"), c.buys);

    g.frame();
    EXPECT_EQ(g.view.label("Locked"), c.buys ? "Owned" : "Locked");
    EXPECT_EQ(g.view.label("CarPrice"), c.buys ? "" : "4000 $");
    EXPECT_EQ(g.view.label("Money"), c.buys ? "0 $" : std::to_string(c.balance) + " $");
    EXPECT_EQ(g.view.active("Canvas/Select"), c.buys);
  }
}

TEST(CarSelector, AStoreKilledRightAfterAPurchaseKeepsTheBalanceAndTheVehicleTogether) {
  testing_support::TempDir dir;
  engine::WorldConfig cfg;
  cfg.prefsFile = (dir.path() / "prefs").string();
  Garage g(cfg, [](engine::Prefs& p) {
    p.setInt("Money", 5000);
    // Puts the 5000 on disk as the starting point. If the purchase were not flushed, discarding
    // would bring this balance back and the check for 4000 would fail.
    p.flush();
  });
  g.frame();
  g.view.click("Canvas/Buy");  // AR155 for 1000
  // Drops what is held only in memory, as a killed process would. Both halves of the purchase,
  // 5000 - 1000 = 4000 and the ownership key, have to be on disk by now.
  g.w.prefs().discardUnsaved();
  EXPECT_EQ(g.w.prefs().getInt("Money"), 4000);
  EXPECT_EQ(g.w.prefs().getInt("AR155"), 1);

  // A second store on the same file reads the disk itself, independent of anything the first one
  // still holds in memory.
  engine::Prefs reopened(g.w->log(), cfg.prefsFile);
  ASSERT_TRUE(reopened.load());
  EXPECT_EQ(reopened.getInt("Money"), 4000);
  EXPECT_EQ(reopened.getInt("AR155"), 1);
}

TEST(CarSelector, AnOwnershipKeyOfAnotherValueLeavesTheLastFramesLabelsAndButtons) {
  Garage g({}, [](engine::Prefs& p) {
    p.setInt("AR155", 1);
    // A value of 2 is neither owned nor unowned, so the frame that browses to this vehicle updates
    // the name but leaves the lock label, price and buttons as AR155 set them.
    p.setInt("Scirocco", 2);
  });
  g.frame();
  EXPECT_EQ(g.view.label("Locked"), "Owned");
  g.selector().Next();
  g.frame();
  EXPECT_EQ(g.view.label("CarName"), "Scirocco");
  EXPECT_EQ(g.view.label("Locked"), "Owned");
  EXPECT_EQ(g.view.label("CarPrice"), "");
  EXPECT_TRUE(g.view.active("Canvas/Select"));
  EXPECT_FALSE(g.view.active("Canvas/Buy"));
  // The select button seen above is left over from vehicle 0; the vehicle's own flag says it is
  // not unlocked.
  EXPECT_FALSE(g.selector().car[1].Unlocked);
}

TEST(CarSelector, SelectStoresTheBrowsedVehicleAndShowsIt) {
  Garage g;
  g.selector().SelectCarButton(3);  // stored even though M3 is not owned
  EXPECT_EQ(g.w.prefs().getInt("CarSelected"), 3);
  g.selector().Next();
  g.selector().Next();
  // Browsing went from 3 to 5 without storing; this call writes the 5, which BackFunc() returns to
  // further down after one more step to 6.
  g.selector().SelectFunc();
  EXPECT_EQ(g.w.prefs().getInt("CarSelected"), 5);
  EXPECT_EQ(g.view.shownVehicle(), "S63");
  g.selector().Next();
  g.selector().BackFunc();
  EXPECT_EQ(g.selector().CarSelected, 5);
  EXPECT_EQ(g.view.shownVehicle(), "S63");
}

TEST(CarSelector, IndicesOutsideTheCatalogueAreIgnoredOrReadAsTheFirstVehicle) {
  // A stored selection that names no vehicle is read as vehicle 0.
  for (int stored : {29, 40, -3}) {
    SCOPED_TRACE(stored);
    Garage g({}, [&](engine::Prefs& p) { p.setInt("CarSelected", stored); });
    g.frame();
    EXPECT_EQ(g.selector().CarSelected, 0);
    EXPECT_EQ(g.view.label("CarName"), "AR155");
    EXPECT_EQ(g.view.shownVehicle(), "AR155");
  }

  // Starts at 2 rather than 0, so that a rejected index which fell back to the first vehicle would
  // be noticed.
  Garage g({}, [](engine::Prefs& p) { p.setInt("CarSelected", 2); });
  auto* jump = g.view.at("Garage")->addComponent<game::CarSelectedButton>();
  jump->carSelector = &g.selector();
  const struct {
    const char* name;
    std::function<void()> call;
    const char* warning;
  } cases[] = {
      {"SelectCarButton(29)", [&] { g.selector().SelectCarButton(29); },
       "Vehicle index 29 is not in the catalogue (0 to 28); the choice stays as it was."},
      {"SelectCarButton(-1)", [&] { g.selector().SelectCarButton(-1); },
       "Vehicle index -1 is not in the catalogue (0 to 28); the choice stays as it was."},
      {"SelectCar(40)", [&] { jump->SelectCar(40); },
       "Vehicle index 40 is not in the catalogue (0 to 28); the choice stays as it was."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must log exactly one warning, so lines from the opening and from earlier cases are
    // dropped first.
    g.w->log().clear();
    c.call();
    g.frame();
    EXPECT_EQ(g.w->log().texts(engine::LogLevel::Warning), std::vector<std::string>{c.warning});
    EXPECT_EQ(g.selector().CarSelected, 2);
    EXPECT_EQ(g.w.prefs().getInt("CarSelected"), 2);
    EXPECT_EQ(g.view.shownVehicle(), "TTrs");
  }

  jump->SelectCar(24);
  EXPECT_EQ(g.w.prefs().getInt("CarSelected"), 2) << "the jump button stores nothing";
  g.frame();
  EXPECT_EQ(g.view.label("CarName"), "Senna");
}

TEST(CarSelector, StatBarsEaseTowardsTheBrowsedVehicleAndJumpOnALongFrame) {
  Garage g;
  g.selector().SelectCarButton(9);  // targets 1000, 500 and 2000
  // Starting from 0 makes the eased values below easy to work out, whatever the bars showed
  // before.
  for (auto* name : {"Torque", "Power", "Brake"}) g.view.bar(name).setValue(0);

  // A frame covers three times its length of the remaining distance. At 0.1 s that is 30 %: Torque
  // goes from 0 to 300, and the next step adds 0.3 * 700 to reach 510.
  g.w->step(0.1f);
  EXPECT_NEAR(g.view.bar("Torque").value(), 300.0f, 0.01f);
  EXPECT_NEAR(g.view.bar("Power").value(), 150.0f, 0.01f);
  EXPECT_NEAR(g.view.bar("Brake").value(), 600.0f, 0.01f);
  g.w->step(0.1f);
  EXPECT_NEAR(g.view.bar("Torque").value(), 510.0f, 0.01f);

  // At a third of a second the fraction reaches 1, so the bars land exactly on their targets and
  // can be compared without a tolerance.
  g.w->step(1.0f / 3);
  EXPECT_EQ(g.view.bar("Torque").value(), 1000.0f);
  EXPECT_EQ(g.view.bar("Power").value(), 500.0f);
  EXPECT_EQ(g.view.bar("Brake").value(), 2000.0f);
}

TEST(CarSpawner, PlacesTheStoredVehicleAtItsOwnPlacement) {
  struct Case {
    const char* name;
    int stored;
    int templates;
    const char* spawned;  // nullptr: nothing
  };
  const Case cases[] = {{"stored vehicle", 2, 3, "Vehicle2"},
                        {"a stored index outside the catalogue reads as 0", 40, 3, "Vehicle0"},
                        {"no template for the index", 2, 2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gametest::GameWorld w;
    w.prefs().setInt("CarSelected", c.stored);
    // Becomes the ObjSelected array of the scene. With two templates it holds Vehicle0 and
    // Vehicle1, so the stored index 2 has no entry.
    std::string list;
    for (int i = 0; i < c.templates; ++i) {
      std::string name = "Vehicle" + std::to_string(i);
      w.content->put("templates/" + name + ".template",
                     R"({"format": 1, "root": {"name": ")" + name + R"("}})");
      list += (i ? ", \"" : "\"") + name + "\"";
    }
    w.open("Map",
           R"({"format": 1, "objects": [{"name": "Spawn", "position": [4, 0, 7], "rotation": [0, 90, 0],
        "components": [{"type": "CarSpawner", "ObjSelected": [)" +
               list + "]}]}]}");
    auto* spawner = w->findActive("Spawn")->component<game::CarSpawner>();
    // The scene names no SpawnPoint; the spawner then uses the object it sits on.
    EXPECT_EQ(spawner->SpawnPoint.get(), w->findActive("Spawn"));
    if (c.spawned) {
      auto* car = w->findActive(c.spawned);
      ASSERT_NE(car, nullptr);
      // The vehicle is a root object, not a child of Spawn: it takes over Spawn's position and
      // heading but does not hang on it.
      EXPECT_EQ(car->parent(), nullptr);
      EXPECT_NEAR(car->position().x, 4, 1e-5);
      EXPECT_NEAR(car->position().z, 7, 1e-5);
      EXPECT_NEAR(car->eulerAngles().y, 90, 1e-3);
      EXPECT_TRUE(w->log().texts(engine::LogLevel::Error).empty());
    } else {
      EXPECT_EQ(
          w->log().texts(engine::LogLevel::Error),
          std::vector<std::string>{"CarSpawner on 'Spawn' has no vehicle template for vehicle index 2."});
    }
  }
}

TEST(CarSpawner, BackOpensTheNamedSceneOrReportsAnUnknownOne) {
  for (const char* scene : {"MainMenu", "Nowhere"}) {
    SCOPED_TRACE(scene);
    gametest::GameWorld w;
    w.content->put("scenes/MainMenu.scene", R"({"format": 1, "objects": [{"name": "Menu"}]})");
    w.open("Showroom",
           R"({"format": 1, "objects": [{"name": "Spawn", "components": [{"type": "CarSpawner"}]}]})");
    // This spawner lists no templates and may log about that on opening; after clearing, the error
    // check below counts only what follows Back().
    w->log().clear();
    w->findActive("Spawn")->component<game::CarSpawner>()->Back(scene);
    w->stepFrames(2, 1.0f / 60);
    const bool known = std::string(scene) == "MainMenu";
    EXPECT_EQ(w->activeSceneName(), known ? "MainMenu" : "Showroom");
    EXPECT_EQ(w->log().texts(engine::LogLevel::Error).empty(), known);
  }
}

}  // namespace
