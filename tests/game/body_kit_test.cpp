/*
 * Tests the tuning screen of the garage, the loader that fits stored parts to a driven vehicle and
 * the random kits of traffic cars, on generated kits that share one table of seven categories. The
 * same builders make the part objects and the record that points at them, so a test can compare a
 * selection with the objects switched on. A garage test stores preferences, opens the scene,
 * browses to a vehicle and category and then calls the controller's methods. Preferences link
 * garage and loader: ownership is kept under the vehicle's name, the fitted part under its index.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/prefs.h"
#include "engine/screen_effects.h"
#include "game/game_fixture.h"
#include "game/garage_scene.h"
#include "game/tuning/random_tuning.h"
#include "game/tuning/tuning_controller.h"
#include "game/tuning/tuning_loader.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
constexpr float kFrame = 1.0f / 60;

// Per category: the kit's list, the part's object field and the object name of part p ("Spoiler2").
struct CategoryShape {
  const char* list;
  const char* field;
  int parts;
};
// Three front bumpers and wheel sets, two of everything else.
const CategoryShape kShapes[] = {{"FrontBumpers", "FrontBumper", 3},
                                 {"RearBumpers", "RearBumper", 2},
                                 {"SideSkirts", "SideSkirt", 2},
                                 {"Hoods", "Hood", 2},
                                 {"Roofs", "Roof", 2},
                                 {"spoilers", "Spoiler", 2},
                                 {"Wheels", "Wheels", 3}};

// Part p of category c costs 100 (p + 1) + 10 c, part 0 of every category nothing.
int partPrice(int category, int part) {
  // Hood 1 is in category 3, so it costs 100 * 2 + 10 * 3 = 230, and spoiler 1 costs 250. The
  // category term makes the same part number above 0 cost a different amount in each category, so
  // a price taken from the wrong list shows up in the balance.
  return part == 0 ? 0 : 100 * (part + 1) + 10 * category;
}

// The objects of one vehicle's kit under `root`: Tuning/<Field><p> per part, and a wheel set p as
// WheelFL/Wheels<p> and its three siblings.
json kitObjects(const std::string& name) {
  json tuning = json::array();
  // Categories 0 to 5 have one object per part. Category 6, the wheels, is left to the loop below
  // because each of its sets is spread over four objects.
  for (int c = 0; c < 6; ++c)
    for (int p = 0; p < kShapes[c].parts; ++p)
      tuning.push_back({{"name", kShapes[c].field + std::to_string(p)}});
  json children = {{{"name", "Tuning"}, {"children", tuning}}};
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    json sets = json::array();
    for (int p = 0; p < kShapes[6].parts; ++p) sets.push_back({{"name", "Wheels" + std::to_string(p)}});
    children.push_back({{"name", wheel}, {"children", sets}});
  }
  return {{"name", name}, {"children", children}};
}

// One kit record with the part objects under `root`; with prices for the garage.
json kitRecord(const std::string& name, const std::string& root, bool priced) {
  json kit = {{"CarName", name}};
  for (int c = 0; c < 7; ++c) {
    json parts = json::array();
    for (int p = 0; p < kShapes[c].parts; ++p) {
      json part;
      // A body part refers to one object, a wheel set to four, one at each corner. The paths have
      // to match the names that kitObjects gives, with root as the path of the object it built.
      if (c < 6) {
        part[kShapes[c].field] = root + "/Tuning/" + kShapes[c].field + std::to_string(p);
      } else {
        for (const char* wheel : {"WheelFR", "WheelRR", "WheelFL", "WheelRL"})
          part[wheel] = root + "/" + wheel + "/Wheels" + std::to_string(p);
      }
      if (priced) part["Price"] = partPrice(c, p);
      parts.push_back(part);
    }
    kit[kShapes[c].list] = parts;
  }
  return kit;
}

// The garage with a kit and its part objects for every vehicle.
struct Kits {
  gametest::GameWorld w;
  // Has to stay below the world: its initialiser dereferences w, and members are built in the
  // order they are declared.
  gametest::GarageView view{*w};

  explicit Kits(const std::function<void(engine::Prefs&)>& before = {}, engine::WorldConfig cfg = {})
      : w(std::move(cfg)) {
    // The scene opens at the end of this constructor, so stored values, clips and sprites are in
    // place by the time the components start.
    if (before) before(w.prefs());
    for (const char* clip : {"Click", "Bought", "TooPoor", "Fit0", "Fit1"})
      w.content->put(std::string("clips/") + clip + ".clip", R"({"format": 1})");
    json pictures = json::array();
    for (auto& shape : kShapes) {
      // Pictures are added in the order of kShapes, so picture c belongs to category c.
      w.content->put(std::string("sprites/") + shape.list + ".sprite", R"({"format": 1})");
      pictures.push_back(shape.list);
    }
    json kits = json::array();
    // Kit i is for vehicle i of kVehicleNames, the same index that the selector's CarSelected
    // holds, so kit 3 is the M3 and kit 5 the S63.
    for (int i = 0; i < game::kVehicleCount; ++i) {
      std::string name(game::kVehicleNames[static_cast<size_t>(i)]);
      kits.push_back(kitRecord(name, "Kits/" + name, true));
    }
    auto label = [](const char* name) { return json{{"name", name}, {"components", {{{"type", "Label"}}}}}; };
    gametest::GarageSceneOptions o;
    o.account = false;
    // The fit button, the PartTooDear panel and the blur start switched off, so a test can see
    // them being switched on.
    o.canvasChildren = {label("KitLocked"),
                        label("KitPrice"),
                        label("KitMoney"),
                        {{"name", "KitCategory"}, {"components", {{{"type", "Image"}}}}},
                        {{"name", "BuyPart"}},
                        {{"name", "FitPart"}, {"active", false}},
                        {{"name", "PartTooDear"}, {"active", false}},
                        {{"name", "Blur"}, {"components", {{{"type", "ScreenBlur"}, {"enabled", false}}}}}};
    json vehicles = json::array();
    for (auto name : game::kVehicleNames) vehicles.push_back(kitObjects(std::string(name)));
    o.objects = {{{"name", "Kits"}, {"children", vehicles}}};
    // The audio source sits on the same object as the controller, and lastClip reads it there.
    o.garageComponents = {{{"type", "AudioSource"}},
                          {{"type", "TuningController"},
                           {"TuningCar", kits},
                           {"CategoryImage", pictures},
                           {"CategoryImageUI", "Canvas/KitCategory"},
                           {"MoneyText", "Canvas/KitMoney"},
                           {"Locked", "Canvas/KitLocked"},
                           {"PartPrice", "Canvas/KitPrice"},
                           {"Buy", "Canvas/BuyPart"},
                           {"Fit", "Canvas/FitPart"},
                           {"NotMoney", "Canvas/PartTooDear"},
                           {"ButtonSound", "Click"},
                           {"BuySound", "Bought"},
                           {"NotMoneySound", "TooPoor"},
                           {"FitSound", {"Fit0", "Fit1"}},
                           {"Blur", "Canvas/Blur"}}};
    w.open("MainMenu", gametest::garageScene(o));
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
  }
  game::TuningController& kit() { return *view.at("Garage")->component<game::TuningController>(); }
  std::string lastClip() {
    auto* source = view.at("Garage")->component<engine::AudioSource>();
    return source->clip ? source->clip->name : "";
  }
  bool blurred() { return view.at("Canvas/Blur")->component<engine::ScreenBlur>()->enabled(); }
  void browseTo(int vehicle) {
    // Writes the selector's field directly in place of pressing its buttons. The frame that
    // follows lets the controller notice the new index and load that vehicle's kit.
    view.selector().CarSelected = vehicle;
    frame();
  }
  // Steps forward until the category comes round, so going from 5 to 1 passes 6 and 0. The
  // argument has to lie in 0 to 6, or the loop never ends.
  void category(int c) {
    while (kit().CategorySelected != c) kit().NextTuningCategory();
  }
  void frame() { w->step(kFrame); }

  // The parts of one category of a vehicle that are switched on ("Spoiler1"; a wheel set only when all four
  // of its wheels are), joined by spaces.
  std::string shown(const std::string& vehicle, int c) {
    // Collects each part that is on, not just the first, so a part left on by mistake is noticed:
    // two spoilers at once would read "Spoiler0 Spoiler1" and match neither name.
    std::string out;
    for (int p = 0; p < kShapes[c].parts; ++p) {
      bool on = true;
      if (c < 6) {
        on = view.at("Kits/" + vehicle + "/Tuning/" + kShapes[c].field + std::to_string(p))->activeSelf();
      } else {
        // One wheel that is off drops the whole set from the result, so a set switched on at only
        // three corners fails a comparison too.
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
          on = on && view.at("Kits/" + vehicle + "/" + wheel + "/Wheels" + std::to_string(p))->activeSelf();
      }
      if (on) out += (out.empty() ? "" : " ") + std::string(kShapes[c].field) + std::to_string(p);
    }
    return out;
  }
};

// Makes one purchase and one fit per category on vehicle 3, the M3. For the spoiler, part 1 is
// recorded as owned under M3_Spoiler_1, and as fitted by the value 1 under 3SpoilerSelected.
TEST(TuningController, BuyingAndFittingWriteTheKeysOfTheCategoryForTheVehiclesNameAndIndex) {
  struct Case {
    int category;
    const char* ownershipKey;
    const char* fittedKey;
  };
  const Case cases[] = {{0, "M3_FrontBumper_1", "3FrontBumperSelected"},
                        {1, "M3_RearBumper_1", "3RearBumperSelected"},
                        {2, "M3_SideSkirt_1", "3SideSkirtSelected"},
                        {3, "M3_Hood_1", "3HoodSelected"},
                        {4, "M3_Roof_1", "3RoofSelected"},
                        {5, "M3_Spoiler_1", "3SpoilerSelected"},
                        {6, "M3_Wheels_1", "3WheelSelected"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownershipKey);
    // Each category gets a garage of its own, so keys written by an earlier row cannot satisfy or
    // upset the checks. The 1000 covers the dearest part bought here, wheel set 1 at 260.
    Kits g([](engine::Prefs& p) { p.setInt("Money", 1000); });
    g.browseTo(3);
    g.category(c.category);
    g.kit().NextTuningPart();
    g.kit().BuyPart();
    g.kit().SelectTuningPart();
    EXPECT_EQ(g.w.prefs().getInt(c.ownershipKey), 1);
    EXPECT_EQ(g.w.prefs().getInt(c.fittedKey), 1);
    EXPECT_EQ(g.w.prefs().getInt("Money"), 1000 - partPrice(c.category, 1));
    // Only the current category is fitted, and nothing is owned under the vehicle's index or another name.
    for (int other = 0; other < 7; ++other) {
      if (other != c.category) {
        EXPECT_FALSE(g.w.prefs().hasKey(game::kitFittedKey(3, other))) << other;
      }
    }
    EXPECT_FALSE(g.w.prefs().hasKey(game::kitOwnershipKey("3", c.category, 1)));
    EXPECT_FALSE(g.w.prefs().hasKey(game::kitOwnershipKey("S63", c.category, 1)));
  }
}

TEST(TuningController, ABalanceEqualToThePriceBuysAndOneLessShowsThePanelWithItsBlur) {
  struct Case {
    const char* what;
    bool storeMoney;
    int balance;
    bool buys;
  };
  // Hood 1 costs 230.
  const Case cases[] = {{"equal", true, 230, true},
                        {"one less", true, 229, false},
                        {"no balance stored reads 0", false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kits g([&](engine::Prefs& p) {
      if (c.storeMoney) p.setInt("Money", c.balance);
    });
    g.browseTo(3);
    g.category(3);
    g.kit().NextTuningPart();
    g.frame();
    EXPECT_EQ(g.view.label("KitMoney"), std::to_string(c.balance) + " $");
    EXPECT_EQ(g.view.label("KitLocked"), "Locked");
    EXPECT_EQ(g.view.label("KitPrice"), "230 $");
    // With 230 the price is met exactly and the balance drops to 0. With 229 the purchase is
    // refused, so no ownership key appears and the balance stays as it was.
    g.kit().BuyPart();
    EXPECT_EQ(g.w.prefs().hasKey("M3_Hood_1"), c.buys);
    EXPECT_EQ(g.w.prefs().getInt("Money"), c.buys ? 0 : c.balance);
    EXPECT_EQ(g.view.active("Canvas/PartTooDear"), !c.buys);
    EXPECT_EQ(g.blurred(), !c.buys);
    EXPECT_EQ(g.lastClip(), c.buys ? "Bought" : "TooPoor");
    EXPECT_EQ(g.view.active("Canvas/FitPart"), c.buys);
    EXPECT_EQ(g.view.active("Canvas/BuyPart"), !c.buys);
    // The panel, the buttons and the sound were checked straight after BuyPart; the labels are
    // read only once another frame has run.
    g.frame();
    EXPECT_EQ(g.view.label("KitLocked"), c.buys ? "Unlocked" : "Locked");
    EXPECT_EQ(g.view.label("KitPrice"), c.buys ? "" : "230 $");
    if (!c.buys) {
      g.kit().NotMoneyBack();
      EXPECT_FALSE(g.blurred());
      EXPECT_TRUE(g.view.active("Canvas/PartTooDear")) << "the panel's own button closes it";
    }
  }
}

TEST(TuningController, APurchaseReadsTheBalanceAgainAndFlushesItWithTheOwnership) {
  testing_support::TempDir dir;
  engine::WorldConfig cfg;
  cfg.prefsFile = (dir.path() / "prefs").string();
  Kits g(
      [](engine::Prefs& p) {
        // Flushed so that the file already holds 1000. The store reopened at the end would show
        // that figure if the purchase had not reached the disk.
        p.setInt("Money", 1000);
        p.flush();
      },
      cfg);
  g.browseTo(3);
  g.category(5);
  g.kit().NextTuningPart();
  g.frame();
  // Another screen spends most of the balance after this screen's last frame.
  g.w.prefs().setInt("Money", 100);
  // The last frame ran with a balance of 1000, which would cover the 250 for spoiler 1. The
  // purchase goes by the 100 stored now, so it is refused and the balance is kept.
  g.kit().BuyPart();
  EXPECT_FALSE(g.w.prefs().hasKey("M3_Spoiler_1"));
  EXPECT_EQ(g.w.prefs().getInt("Money"), 100);
  EXPECT_TRUE(g.view.active("Canvas/PartTooDear"));

  g.w.prefs().setInt("Money", 400);
  g.kit().BuyPart();  // spoiler 1 costs 250
  // Drops what lives only in memory, leaving the file as BuyPart flushed it. The second store then
  // loads 400 - 250 = 150 together with the ownership, so neither was left unsaved.
  g.w.prefs().discardUnsaved();
  engine::Prefs reopened(g.w->log(), cfg.prefsFile);
  ASSERT_TRUE(reopened.load());
  EXPECT_EQ(reopened.getInt("Money"), 150);
  EXPECT_EQ(reopened.getInt("M3_Spoiler_1"), 1);
}

TEST(TuningController, PartsAndCategoriesWrapAtBothEnds) {
  Kits g;
  g.browseTo(3);
  struct Step {
    void (game::TuningController::*press)();
    int category;
    const char* shown;
  };
  // Front bumpers have three parts, rear bumpers two.
  const Step steps[] = {{&game::TuningController::PreviousTuningPart, 0, "FrontBumper2"},
                        {&game::TuningController::NextTuningPart, 0, "FrontBumper0"},
                        {&game::TuningController::NextTuningPart, 0, "FrontBumper1"},
                        {&game::TuningController::NextTuningPart, 0, "FrontBumper2"},
                        {&game::TuningController::NextTuningPart, 0, "FrontBumper0"},
                        {&game::TuningController::PreviousTuningCategory, 6, "Wheels0"},
                        {&game::TuningController::PreviousTuningPart, 6, "Wheels2"},
                        {&game::TuningController::NextTuningCategory, 0, "FrontBumper0"},
                        {&game::TuningController::NextTuningCategory, 1, "RearBumper0"},
                        {&game::TuningController::NextTuningPart, 1, "RearBumper1"},
                        {&game::TuningController::NextTuningPart, 1, "RearBumper0"}};
  // The rows run on one garage, each starting where the one before ended, so their order matters.
  // Row 0 steps back from front bumper 0 to 2, the last of three, and row 5 steps back from
  // category 0 to 6.
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    (g.kit().*s.press)();
    EXPECT_EQ(g.kit().CategorySelected, s.category);
    // Read with no frame in between, because the press itself switches the preview.
    EXPECT_EQ(g.shown("M3", s.category), s.shown);
    EXPECT_EQ(g.lastClip(), "Click");
  }
  EXPECT_EQ(g.shown("M3", 6), "Wheels2") << "a preview of another category stays until the next load";
}

TEST(TuningController, BackDropsAPreviewThatWasNotFitted) {
  Kits g([](engine::Prefs& p) {
    // Spoiler 1 is stored as owned and fitted, while spoiler 0 has no ownership key. That is why
    // part 0 reads "Locked" further down and offers the buy button, although its price is 0.
    p.setInt("Money", 5000);
    p.setInt("M3_Spoiler_1", 1);
    p.setInt("3SpoilerSelected", 1);
  });
  g.browseTo(3);
  g.category(5);
  g.frame();
  EXPECT_EQ(g.shown("M3", 5), "Spoiler1");
  EXPECT_EQ(g.view.label("KitLocked"), "Unlocked");

  g.kit().PreviousTuningPart();
  g.frame();
  EXPECT_EQ(g.shown("M3", 5), "Spoiler0") << "the preview shows at once, owned or not";
  EXPECT_EQ(g.view.label("KitLocked"), "Locked");
  EXPECT_EQ(g.view.label("KitPrice"), "0 $");
  EXPECT_TRUE(g.view.active("Canvas/BuyPart"));
  EXPECT_FALSE(g.view.active("Canvas/FitPart"));

  // Back returns to the stored fit, spoiler 1, and switches the objects at once, without a frame.
  // The preview cost nothing, so the balance is still 5000.
  g.kit().Back();
  EXPECT_EQ(g.kit().SpoilerSelected, 1);
  EXPECT_EQ(g.shown("M3", 5), "Spoiler1");
  EXPECT_EQ(g.w.prefs().getInt("Money"), 5000);
}

TEST(TuningController, AFittedPartComesBackAfterBrowsingAwayAndPreviewsAreDropped) {
  Kits g([](engine::Prefs& p) {
    p.setInt("Money", 5000);
    // The S63 is vehicle 5. It owns rear bumper 1 and has it fitted, but nothing is stored for its
    // side skirts.
    p.setInt("S63_RearBumper_1", 1);
    p.setInt("5RearBumperSelected", 1);
  });
  g.browseTo(3);
  g.category(1);
  g.kit().NextTuningPart();
  g.kit().BuyPart();
  g.kit().SelectTuningPart();
  g.category(2);
  g.kit().NextTuningPart();  // a side skirt previewed, not fitted
  EXPECT_EQ(g.shown("M3", 2), "SideSkirt1");

  g.browseTo(5);
  EXPECT_EQ(g.kit().TuningCarSelected, 5);
  EXPECT_EQ(g.kit().RearBumperSelected, 1) << "the other vehicle's fit, loaded in the same frame";
  EXPECT_EQ(g.shown("S63", 1), "RearBumper1");
  // The skirt previewed on the M3 does not carry over: the S63 has none stored, so its selection
  // is 0.
  EXPECT_EQ(g.kit().SideSkirtSelected, 0);
  EXPECT_TRUE(g.kit().TuningCar[5].RearBumpers[1].unlocked);
  EXPECT_FALSE(g.kit().TuningCar[5].RearBumpers[0].unlocked);
  EXPECT_EQ(g.shown("M3", 2), "SideSkirt1") << "the vehicle browsed away from keeps what it last showed";

  // Coming back loads the M3 from what was stored. The bumper that was bought and fitted returns,
  // while the skirt that was only previewed falls back to part 0, and the object of skirt 1 is
  // switched off.
  g.browseTo(3);
  EXPECT_EQ(g.kit().RearBumperSelected, 1);
  EXPECT_EQ(g.kit().SideSkirtSelected, 0);
  EXPECT_EQ(g.shown("M3", 1), "RearBumper1");
  EXPECT_EQ(g.shown("M3", 2), "SideSkirt0");
  EXPECT_TRUE(g.kit().TuningCar[3].RearBumpers[1].unlocked);
}

TEST(TuningController, FitsPlayTheWrenchesInTurn) {
  Kits g;
  g.browseTo(3);
  std::vector<std::string> played;
  for (int i = 0; i < 3; ++i) {
    // Fits the same part 0 each time and never buys it, since the sound moves on with each call
    // and not with a change of part. Three fits over two sounds bring Fit0 round again.
    g.kit().SelectTuningPart();
    played.push_back(g.lastClip());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"Fit0", "Fit1", "Fit0"}));
}

// A vehicle for the driving scene: the kit's objects and a TuningLoader for vehicle `number`.
std::string drivenVehicle(int number) {
  // The record is named M3 and rooted at Car whatever number is passed. Telling the vehicles apart
  // is thus left to CarNumber, the index that begins the fitted keys.
  json vehicle = kitObjects("Car");
  vehicle["components"] = {
      {{"type", "TuningLoader"}, {"CarNumber", number}, {"TuningCar", kitRecord("M3", "Car", false)}}};
  return json{{"format", 1}, {"objects", {vehicle}}}.dump();
}

TEST(StoredParts, AStoredPartOutsideItsListReadsAsPartZero) {
  struct Case {
    const char* what;
    int stored;
  };
  const Case cases[] = {{"past the end", 99}, {"negative", -1}, {"one past the last", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = [&](engine::Prefs& p) {
      // The value 2 is one past the last spoiler, whose parts are 0 and 1, but it is a valid wheel
      // set, so the wheels get 3 in that row. The values 99 and -1 lie outside both lists.
      p.setInt("3SpoilerSelected", c.stored);
      p.setInt("3WheelSelected", c.stored == 2 ? 3 : c.stored);
    };
    Kits garage(store);
    garage.browseTo(3);
    EXPECT_EQ(garage.kit().SpoilerSelected, 0);
    EXPECT_EQ(garage.shown("M3", 5), "Spoiler0");
    EXPECT_EQ(garage.shown("M3", 6), "Wheels0");

    // The same stored values go into a driving scene, so the garage and the loader are held to the
    // same fallback and show the vehicle alike.
    gametest::GameWorld road;
    store(road.prefs());
    road.open("Road", drivenVehicle(3));
    auto* loader = road->findByPath("Car")->component<game::TuningLoader>();
    EXPECT_EQ(loader->SpoilerSelected, 0);
    EXPECT_EQ(loader->WheelSelected, 0);
    EXPECT_TRUE(road->findByPath("Car/Tuning/Spoiler0")->activeSelf());
    EXPECT_FALSE(road->findByPath("Car/Tuning/Spoiler1")->activeSelf());
  }
}

TEST(TuningLoader, ShowsThePartsFittedToItsOwnVehicle) {
  struct Case {
    int carNumber;
    const char* spoiler;
    const char* wheels;
  };
  // Vehicle 5 has spoiler 1 and wheel set 2 fitted, vehicle 3 only wheel set 1; vehicle 7 nothing.
  const Case cases[] = {{5, "Spoiler1", "Wheels2"}, {3, "Spoiler0", "Wheels1"}, {7, "Spoiler0", "Wheels0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carNumber);
    gametest::GameWorld road;
    // The fits of vehicles 5 and 3 are both stored in each row, so a loader that read another
    // vehicle's keys would show the wrong parts: vehicle 3 must not pick up spoiler 1 from vehicle
    // 5.
    road.prefs().setInt("5SpoilerSelected", 1);
    road.prefs().setInt("5WheelSelected", 2);
    road.prefs().setInt("3WheelSelected", 1);
    road.open("Road", drivenVehicle(c.carNumber));
    for (int p = 0; p < 2; ++p) {
      std::string spoiler = "Spoiler" + std::to_string(p);
      EXPECT_EQ(road->findByPath("Car/Tuning/" + spoiler)->activeSelf(), spoiler == c.spoiler) << spoiler;
    }
    for (int p = 0; p < 3; ++p) {
      std::string set = "Wheels" + std::to_string(p);
      // Each set is checked at all four corners, on for the expected set and off for the other
      // two.
      for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        EXPECT_EQ(road->findByPath(std::string("Car/") + wheel + "/" + set)->activeSelf(), set == c.wheels)
            << wheel << "/" << set;
    }
    // No front bumper is stored for these vehicles, so part 0 is the one shown.
    EXPECT_TRUE(road->findByPath("Car/Tuning/FrontBumper0")->activeSelf());
  }
}

// An object below `from` by the names on the way down ("Tuning/Spoiler0"), switched on or not.
engine::SceneObject* below(engine::SceneObject* from, const std::string& path) {
  // Takes one name per turn. In "Tuning/Spoiler0" the slash at 6 ends the first name, and the
  // second starts at 7 and runs to the end. A null on the way down ends the loop and is returned.
  // The walk starts from a given object because the twenty copies share their names, and a path
  // from the scene's root could not tell them apart.
  size_t start = 0;
  while (from && start <= path.size()) {
    size_t slash = path.find('/', start);
    from =
        from->childNamed(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return from;
}

// Twenty copies of a traffic car with a random kit, in a world whose generator starts from `seed`: each
// copy's seven selections.
std::vector<std::vector<int>> randomKits(uint32_t seed) {
  engine::WorldConfig cfg;
  // Set before the world is built, and each call builds a new world, so equal seeds start from the
  // same state.
  cfg.seed = seed;
  gametest::GameWorld w(cfg);
  json car = kitObjects("Traffic");
  json kit = kitRecord("M3", "Traffic", false);
  // The object Hood1 stays in the template but is no longer in the kit, which is why the checks
  // below count one part for category 3.
  kit["Hoods"] = json::array({kit["Hoods"][0]});  // a category with one part
  car["components"] = {{{"type", "RandomTuning"}, {"TuningCar", kit}}};
  // The kit's paths begin at Traffic, the template's own root. Each copy has to resolve them to
  // its own parts, or the checks on what the copy shows would fail.
  w.content->put("templates/Traffic.template", json{{"format", 1}, {"root", car}}.dump());
  w.open("Road", R"({"format": 1, "objects": []})");
  auto traffic = w->assets().findTemplate("Traffic");
  std::vector<std::vector<int>> kits;
  for (int i = 0; i < 20; ++i) {
    engine::SceneObject* copy = w->instantiate(*traffic, {static_cast<float>(i) * 5, 0, 0}, {});
    auto* r = copy->component<game::RandomTuning>();
    // Listed in the order of kShapes, so that entry c of the result goes with category c.
    std::vector<int> s = {r->FrontBumperSelected, r->RearBumperSelected, r->SideSkirtSelected,
                          r->HoodSelected,        r->RoofSelected,       r->SpoilerSelected,
                          r->WheelSelected};
    // What the copy shows is what it drew, before any frame.
    for (int c = 0; c < 6; ++c) {
      int parts = c == 3 ? 1 : kShapes[c].parts;
      for (int p = 0; p < parts; ++p)
        EXPECT_EQ(below(copy, std::string("Tuning/") + kShapes[c].field + std::to_string(p))->activeSelf(),
                  p == s[static_cast<size_t>(c)]);
    }
    EXPECT_TRUE(below(copy, "WheelRR/Wheels" + std::to_string(s[6]))->activeSelf());
    kits.push_back(s);
  }
  return kits;
}

TEST(RandomTuning, EachCopyDrawsAKitWithinItsListsAndTheSameSeedDrawsTheSameKits) {
  // Seed 11 has to give the same twenty kits twice, and seed 12 different ones, which shows that
  // the world's seed reaches the draws.
  auto kits = randomKits(11);
  EXPECT_EQ(randomKits(11), kits);
  EXPECT_NE(randomKits(12), kits);
  std::set<int> seen[7];
  for (auto& s : kits)
    for (int c = 0; c < 7; ++c) {
      int parts = c == 3 ? 1 : kShapes[c].parts;
      // Part numbers run from 0 to parts - 1, so for the two spoilers 0 and 1 pass and 2 fails.
      EXPECT_GE(s[static_cast<size_t>(c)], 0);
      EXPECT_LT(s[static_cast<size_t>(c)], parts);
      seen[c].insert(s[static_cast<size_t>(c)]);
    }
  EXPECT_EQ(seen[3], std::set<int>{0}) << "a single hood is always the one shown";
  // The seed is fixed, so finding all three front bumpers and all three wheel sets among twenty
  // copies does not vary from run to run. Categories with two parts are not held to this.
  for (int c : {0, 6}) EXPECT_EQ(seen[c].size(), 3u) << "copies of one template differ: " << kShapes[c].list;
}

}  // namespace
