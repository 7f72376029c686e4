/*
 * Tests two catalogue screens on a scene built from a list of names. The Catalogue template adds
 * one hidden showroom object and one priced entry for each name, along with the labels and
 * buttons, so both screen classes run on the same layout. A test can store preferences before the
 * scene opens; it then presses the screen's methods or keys, plays frames and reads labels,
 * objects and stored keys.
 */
#include "game/garage/bike_selector.h"

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/prefs.h"
#include "game/game_fixture.h"
#include "game/garage/car_selector2.h"

namespace {

using nlohmann::json;

// A screen of the given class with one showroom object per name, entry i priced 100 * (i + 1).
template <class Screen>
struct Catalogue {
  gametest::GameWorld w;

  Catalogue(const char* type, std::span<const std::string_view> names,
            const std::function<void(engine::Prefs&)>& before) {
    // May be empty, as in the held key test, which then starts with no stored balance or
    // selection.
    if (before) before(w.prefs());
    json cars = json::array(), showroom = json::array();
    for (size_t i = 0; i < names.size(); ++i) {
      std::string name(names[i]);
      showroom.push_back({{"name", name}, {"active", false}});
      cars.push_back(
          {{"name", name}, {"carObj", "Showroom/" + name}, {"price", 100 * static_cast<int>(i + 1)}});
    }
    json labels = json::array();
    for (const char* l : {"Locked", "Name", "Name2", "Price", "Money"})
      labels.push_back({{"name", l}, {"components", {{{"type", "Label"}}}}});
    labels.push_back({{"name", "Buy"}});
    labels.push_back({{"name", "Select"}, {"active", false}});
    labels.push_back({{"name", "NotMoney"}, {"active", false}});
    json screen = {{"type", type},
                   {"car", cars},
                   {"Locked", "UI/Locked"},
                   {"CarName", "UI/Name"},
                   {"CarName2", "UI/Name2"},
                   {"CarPrice", "UI/Price"},
                   {"Buy", "UI/Buy"},
                   {"Select", "UI/Select"},
                   {"NotMoney", "UI/NotMoney"}};
    // The balance label is bound for CarSelector2 alone, so UI/Money keeps its initial text on the
    // bike screen.
    if (std::string(type) == "CarSelector2") screen["MoneyText"] = "UI/Money";
    json scene = {{"format", 1},
                  {"objects",
                   {{{"name", "Showroom"}, {"children", showroom}},
                    {{"name", "UI"}, {"children", labels}},
                    {{"name", "Screen"}, {"components", {screen}}}}}};
    w.open("MainMenu", scene.dump());
    // Errors logged while the scene opened are reported as failures, but the test still runs on.
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
  }
  Screen& screen() { return *w->findByPath("Screen")->template component<Screen>(); }
  std::string label(const char* name) {
    return w->findByPath(std::string("UI/") + name)->template component<engine::Label>()->text;
  }
  bool active(const char* path) { return w->findByPath(path)->activeInHierarchy(); }
  void frame() { w->step(1.0f / 60); }
};

TEST(BikeSelector, BrowsesWrapsBuysAndSelectsUnderItsOwnKeys) {
  Catalogue<game::BikeSelector> g("BikeSelector", game::kBikeNames, [](engine::Prefs& p) {
    p.setInt("Money", 250);
    p.setInt("BikeSelected", 2);
  });
  EXPECT_EQ(g.screen().TotalBikes, 3);
  EXPECT_EQ(g.label("Name"), "AdventureBike");
  EXPECT_EQ(g.label("Name2"), "AdventureBike");
  g.screen().Next();
  g.frame();
  EXPECT_EQ(g.screen().BikeSelected, 0) << "from bike 2 to bike 0";
  g.screen().Next();
  g.frame();
  EXPECT_EQ(g.label("Price"), "200 $");
  EXPECT_TRUE(g.active("Showroom/DirtBike"));
  EXPECT_FALSE(g.active("Showroom/AdventureBike"));

  // Bike 1 costs 100 * 2 = 200, so the balance of 250 drops to 50.
  g.screen().BuyFunc();
  EXPECT_EQ(g.w.prefs().getInt("DirtBike"), 1);
  EXPECT_EQ(g.w.prefs().getInt("Money"), 50);
  g.frame();
  EXPECT_EQ(g.label("Locked"), "Owned");
  EXPECT_EQ(g.label("Money"), "") << "the bike screen shows no balance";
  g.screen().BuyFunc();  // the next bike is not affordable; the owned one is not bought again
  g.screen().Next();
  // Bike 2 costs 300 against the 50 left, so the panel opens and the balance stays.
  g.screen().BuyFunc();
  EXPECT_TRUE(g.active("UI/NotMoney"));
  EXPECT_EQ(g.w.prefs().getInt("Money"), 50);

  g.screen().SelectBikeButton(1);
  EXPECT_EQ(g.w.prefs().getInt("BikeSelected"), 1);
  EXPECT_EQ(g.w.prefs().getInt("CarSelected", -1), -1) << "the vehicle index is not touched";
  // Valid indices are 0 to 2, so 3 is ignored and the stored choice stays 1.
  g.screen().SelectBikeButton(3);
  EXPECT_EQ(g.w.prefs().getInt("BikeSelected"), 1);
}

TEST(BikeSelector, AnArrowKeyHeldDownMovesOneEntry) {
  Catalogue<game::BikeSelector> g("BikeSelector", game::kBikeNames, {});
  // Five frames with the key down move from 0 to 1 and no further. The left key then goes down as
  // the right one is released, and two more frames move back by one.
  g.w->input().pressKey(engine::Key::RightArrow);
  for (int i = 0; i < 5; ++i) g.frame();
  EXPECT_EQ(g.screen().BikeSelected, 1);
  g.w->input().releaseKey(engine::Key::RightArrow);
  g.w->input().pressKey(engine::Key::LeftArrow);
  g.frame();
  g.frame();
  EXPECT_EQ(g.screen().BikeSelected, 0);
}

TEST(CarSelector2, WritesItsOwnOrderIntoTheSharedSelection) {
  Catalogue<game::CarSelector2> g("CarSelector2", game::kOlderCatalogueNames,
                                  [](engine::Prefs& p) { p.setInt("Money", 500); });
  // Four steps from 0 reach entry 4, priced 500. That is the whole balance, so the purchase leaves
  // 0.
  for (int i = 0; i < 4; ++i) g.screen().Next();
  g.frame();
  EXPECT_EQ(g.label("Name"), "Mustang");
  EXPECT_EQ(g.label("Money"), "500 $");
  g.screen().BuyFunc();
  EXPECT_EQ(g.w.prefs().getInt("Mustang"), 1);
  EXPECT_EQ(g.w.prefs().getInt("Money"), 0);
  // Stores 4, the position in this screen's own list, under the key the bike screen leaves alone.
  g.screen().SelectFunc();
  EXPECT_EQ(g.w.prefs().getInt("CarSelected"), 4);
}

}  // namespace
