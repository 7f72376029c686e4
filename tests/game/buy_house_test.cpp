/*
 * Checks what a house trigger sells, charges and shows, using a generated scene of trigger
 * volumes. Houses opens the scene, enter() moves the car into a volume and steps the world, and
 * press() calls a purchase method on that volume's component. The outcome is read back from the
 * stored preferences, the UI panels and Price.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics.h"
#include "game/driving/buy_house_trigger.h"
#include "game/game_fixture.h"

namespace {

// Four volumes along z: houses 1, 2 and 3 and one whose number is 1.5. Each component's editor balance is
// large, so that a purchase made with it instead of the stored balance shows.
std::string housesScene() {
  std::string volumes;
  const char* numbers[] = {"1", "2", "3", "1.5"};
  // enter() relies on these positions: volume i stands at z = 100 * i. Each entry ends in a comma
  // because the Car object follows the list in the same JSON array.
  for (int i = 0; i < 4; ++i) {
    volumes += R"({"name": "House)" + std::to_string(i + 1) + R"(", "position": [0, 0, )" +
               std::to_string(100 * (i + 1)) + R"(], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
      {"type": "BuyHouseTrigger", "BuyHouseOne": "UI/One", "BuyHouseTwo": "UI/Two", "BuyHouseThree": "UI/Three",
       "HouseBoughtPanel": "UI/Bought", "NotEnoughMoneyPanel": "UI/NotEnough", "HouseNumber": )" +
               numbers[i] + R"(, "Money": 999999}]},)";
  }
  // The car starts at z = -500, clear of the volumes, and the panels start hidden, so a visible
  // panel was switched on during the test.
  return R"({"format": 1, "objects": [)" + volumes + R"(
    {"name": "Car", "tag": "Player", "position": [0, 0, -500], "components": [
      {"type": "RigidBody"}, {"type": "BoxCollider", "size": [1.8, 1.4, 4.4]}]},
    {"name": "UI", "children": [{"name": "One", "active": false}, {"name": "Two", "active": false},
      {"name": "Three", "active": false}, {"name": "Bought", "active": false},
      {"name": "NotEnough", "active": false}]}]})";
}

struct Houses {
  gametest::GameWorld w;
  Houses() { w.open("Map", housesScene()); }
  bool on(const std::string& panel) { return w->findByPath("UI/" + panel)->activeSelf(); }
  game::BuyHouseTrigger* house(int volume) {
    return w->findByPath("House" + std::to_string(volume))->component<game::BuyHouseTrigger>();
  }
  void enter(int volume) {
    w->findWithTag("Player")->setPosition({0, 0, 100.0f * static_cast<float>(volume)});
    w->stepFrames(2, 0.02f);
  }
  // The volume picks the component and the button picks the house, so a case can buy house 1 from
  // volume 3.
  void press(int volume, int button) {
    auto* h = house(volume);
    if (button == 1) h->BuyHouse1();
    if (button == 2) h->BuyHouse2();
    if (button == 3) h->BuyHouse3();
  }
};

// The charges expected here are 100000, 150000 and 200000 for houses 1 to 3. "bought twice" goes
// from 300000 to 200000 because the second press takes nothing.
TEST(BuyHouseTrigger, EachButtonChargesItsOwnHouseOnceFromTheStoredBalance) {
  struct Case {
    const char* name;
    std::optional<int> money;
    int entered;  // 0: no volume entered
    int button;
    int presses;
    int moneyAfter;
    bool bought;
  };
  const Case cases[] = {
      {"one below the price", 149999, 2, 2, 1, 149999, false},
      {"exactly the price", 150000, 2, 2, 1, 0, true},
      {"house three", 250000, 3, 3, 1, 50000, true},
      {"bought twice", 300000, 1, 1, 2, 200000, true},
      {"before entering", 100000, 0, 1, 1, 0, true},
      {"another volume entered last", 120000, 3, 1, 1, 20000, true},
      {"no balance stored", std::nullopt, 1, 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Houses h;
    // Without a value the key stays absent, which must count as 0 and not as the component's
    // 999999.
    if (c.money) h.w.prefs().setInt("Money", *c.money);
    if (c.entered) h.enter(c.entered);
    for (int i = 0; i < c.presses; ++i) h.press(c.entered ? c.entered : 1, c.button);
    EXPECT_EQ(h.w.prefs().getInt("Money", 0), c.moneyAfter);
    const char* key = game::BuyHouseTrigger::houseKey(c.button);
    EXPECT_EQ(h.w.prefs().getInt(key, 0), c.bought ? 1 : 0);
    EXPECT_EQ(h.on("Bought"), c.bought);
    EXPECT_EQ(h.on("NotEnough"), !c.bought);
    // The flags of the two houses that were not asked for must stay at 0.
    for (const char* other : {"HouseOne", "HouseTwo", "HouseThree"}) {
      if (std::string(other) != key) {
        EXPECT_EQ(h.w.prefs().getInt(other, 0), 0) << other;
      }
    }
  }
}

TEST(BuyHouseTrigger, EnteringAVolumeShowsOnlyItsHousesOffer) {
  struct Case {
    int volume;
    const char* panel;
    int price;
  };
  // Volume 4, numbered 1.5, matches no house. Its null panel makes the comparison below false for
  // each name, so the three offers must stay hidden and Price must be 0.
  for (const Case& c :
       {Case{1, "One", 100000}, Case{2, "Two", 150000}, Case{3, "Three", 200000}, Case{4, nullptr, 0}}) {
    SCOPED_TRACE(c.volume);
    Houses h;
    h.enter(c.volume);
    for (const char* panel : {"One", "Two", "Three"})
      EXPECT_EQ(h.on(panel), c.panel && std::string(panel) == c.panel) << panel;
    EXPECT_EQ(h.house(c.volume)->Price, c.price);
  }
}

}  // namespace
