/*
 * Sells three fixed houses from one table of prices and ownership keys. Entering the volume only
 * picks and shows an offer; the purchase happens later in a button call, which looks up price and
 * key again by house number. The preference store holds both the balance and the ownership marks,
 * while the public fields mirror the latest values.
 */
#include "game/driving/buy_house_trigger.h"

#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"

namespace game {

namespace {
struct House {
  int price;
  const char* key;
};
// House number n sits at index n minus 1, so the order matters; the range check in house() and the
// loop in onVolumeEnter both count to 3 and must grow with the table.
constexpr House kHouses[] = {{100000, "HouseOne"}, {150000, "HouseTwo"}, {200000, "HouseThree"}};

const House* house(int number) {
  return number >= 1 && number <= 3 ? &kHouses[number - 1] : nullptr;
}
}  // namespace

int BuyHouseTrigger::housePrice(int number) {
  const House* h = house(number);
  return h ? h->price : 0;
}

const char* BuyHouseTrigger::houseKey(int number) {
  const House* h = house(number);
  return h ? h->key : nullptr;
}

// Any number other than 1 or 2 yields the third panel, so callers must pass 1 to 3.
engine::Ref<engine::SceneObject>& BuyHouseTrigger::offerPanel(int number) {
  return number == 1 ? BuyHouseOne : number == 2 ? BuyHouseTwo : BuyHouseThree;
}

void BuyHouseTrigger::onVolumeEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  for (int number = 1; number <= 3; ++number) {
    // The comparison is exact, so a setting such as 1.5 matches no house and offers nothing.
    if (HouseNumber != static_cast<float>(number)) continue;
    Price = housePrice(number);
    switchObject(offerPanel(number), true);
  }
}

void BuyHouseTrigger::buy(int number) {
  // Each button charges its own house's price, whichever volume was entered last.
  const int price = housePrice(number);
  const char* key = houseKey(number);
  // Ownership is tested before the charge, which is what keeps a second press from paying again.
  // With a balance of 120000, house 1 can be bought but house 2, at 150000, shows the other panel.
  if (prefs().getInt(key, 0) == 1) {
    switchObject(HouseBoughtPanel, true);
    return;
  }
  std::optional<int32_t> balance = chargeBalance(prefs(), price);
  if (!balance) {
    Money = prefs().getInt("Money", 0);
    switchObject(NotEnoughMoneyPanel, true);
    return;
  }
  Money = *balance;
  // The key is written only after the charge went through, so a refused payment never marks the
  // house as owned.
  prefs().setInt(key, 1);
  switchObject(HouseBoughtPanel, true);
}

void BuyHouseTrigger::reflect(engine::ClassBuilder<BuyHouseTrigger>& c) {
  c.field("BuyHouseOne", &BuyHouseTrigger::BuyHouseOne)
      .field("BuyHouseTwo", &BuyHouseTrigger::BuyHouseTwo)
      .field("BuyHouseThree", &BuyHouseTrigger::BuyHouseThree)
      .field("HouseBoughtPanel", &BuyHouseTrigger::HouseBoughtPanel)
      .field("NotEnoughMoneyPanel", &BuyHouseTrigger::NotEnoughMoneyPanel)
      .field("HouseNumber", &BuyHouseTrigger::HouseNumber)
      .field("Price", &BuyHouseTrigger::Price)
      .field("Money", &BuyHouseTrigger::Money)
      .method("BuyHouse1", &BuyHouseTrigger::BuyHouse1)
      .method("BuyHouse2", &BuyHouseTrigger::BuyHouse2)
      .method("BuyHouse3", &BuyHouseTrigger::BuyHouse3);
}

}  // namespace game
