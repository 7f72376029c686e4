/*
 * Drives the repair panel from the vehicle the catalogue is showing. A change of browsed vehicle
 * runs Load, which reads the stored condition and, for a damaged vehicle, opens the panel and
 * picks the damage level. Repair later uses that level to find the price, so Load must have run
 * for the vehicle first. Balance and condition live in the preferences; Money and CarLife are
 * copies of them.
 */
#include "game/garage/car_repair_system.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"
#include "game/screen_text.h"
#include "game/sound.h"

namespace game {

namespace {

// Exclusive limit shared by Load and Repair, so both agree on what is damaged: 89.9 opens the
// panel and can be charged, 90 does neither.
constexpr float kDamagedBelow = 90;

}  // namespace

void CarRepairSystem::Cars::reflect(engine::RecordBuilder<Cars>& r) {
  r.field("CarName", &Cars::CarName)
      .field("CarLife", &Cars::CarLife)
      .field("DamagePrice", &Cars::DamagePrice)
      .field("Damage", &Cars::Damage);
}

void CarRepairSystem::reflect(engine::ClassBuilder<CarRepairSystem>& c) {
  c.field("Car", &CarRepairSystem::Car)
      .field("CarSelected", &CarRepairSystem::CarSelected)
      .field("PreviousCarSelected", &CarRepairSystem::PreviousCarSelected)
      .field("Money", &CarRepairSystem::Money)
      .field("DamageLevel", &CarRepairSystem::DamageLevel)
      .field("CarDamaged", &CarRepairSystem::CarDamaged)
      .field("MainMenu", &CarRepairSystem::MainMenu)
      .field("PlayerMoney", &CarRepairSystem::PlayerMoney)
      .field("RepairPrice", &CarRepairSystem::RepairPrice)
      .field("ButtonSound", &CarRepairSystem::ButtonSound)
      .field("RepairSound", &CarRepairSystem::RepairSound)
      .field("NotMoneySound", &CarRepairSystem::NotMoneySound)
      .method("Load", &CarRepairSystem::Load)
      .method("Repair", &CarRepairSystem::Repair)
      .method("Back", &CarRepairSystem::Back);
}

// The upper limits belong to the worse level: 89 gives 0, 50 gives 1, 25 and 0 give 2. The result
// indexes DamagePrice.
int CarRepairSystem::damageLevelOf(float life) {
  if (life > 50) return 0;
  if (life > 25) return 1;
  if (life >= 0) return 2;
  return -1;
}

void CarRepairSystem::onStart() {
  CarSelectorScript = component<CarSelector>();
  if (!CarSelectorScript)
    log().error("CarRepairSystem on '" + object().path() + "' has no CarSelector on its object.");
  else
    CarSelected = PreviousCarSelected = CarSelectorScript->CarSelected;
  AuSource = component<engine::AudioSource>();
  // onFrame loads only when followBrowsedVehicle returns true, so the vehicle shown at the start
  // is loaded here.
  Load();
}

void CarRepairSystem::onFrame() {
  if (followBrowsedVehicle(CarSelectorScript, CarSelected, PreviousCarSelected)) Load();
}

void CarRepairSystem::Load() {
  Money = prefs().getInt("Money", 0);
  setText(PlayerMoney, std::to_string(Money));
  Cars* e = browsedEntry();
  if (!e) return;
  // A vehicle with no stored condition counts as undamaged, at 100.
  e->CarLife = prefs().getFloat(lifeKey(*e), 100);
  if (e->CarLife < kDamagedBelow) {
    switchObject(CarDamaged, true);
    switchObject(e->Damage, true);
    switchObject(MainMenu, false);
    // The -1 for a condition below 0 must not reach DamageLevel, where it would leave the vehicle
    // without a price.
    if (int level = damageLevelOf(e->CarLife); level >= 0) DamageLevel = level;
  }
  showPrice(*e);
}

void CarRepairSystem::Repair() {
  // Read again because the stored balance may have changed since Load ran.
  Money = prefs().getInt("Money", 0);
  setText(PlayerMoney, std::to_string(Money));
  Cars* e = browsedEntry();
  // Only a damaged vehicle is charged: the panel may still be open from a damaged vehicle browsed before.
  if (!e || e->CarLife >= kDamagedBelow) return;
  // A price list may be shorter than the three levels: with two prices, level 2 stops here before
  // any money moves.
  if (DamageLevel < 0 || DamageLevel >= static_cast<int>(e->DamagePrice.size())) {
    log().warning("'" + e->CarName + "' has no repair price for damage level " + std::to_string(DamageLevel) +
                  "; nothing is charged.");
    return;
  }
  std::optional<int32_t> balance = chargeBalance(prefs(), e->DamagePrice[static_cast<size_t>(DamageLevel)]);
  // An empty result means that nothing was paid, so it returns before the condition is restored.
  if (!balance) {
    playClip(AuSource, NotMoneySound);
    return;
  }
  playClip(AuSource, RepairSound);
  Money = *balance;
  e->CarLife = 100;
  prefs().setFloat(lifeKey(*e), 100);
  // One flush for the balance and the condition: a process killed now keeps both or neither.
  prefs().flush();
  setText(PlayerMoney, std::to_string(Money));
}

void CarRepairSystem::Back() {
  playClip(AuSource, ButtonSound);
  switchObject(CarDamaged, false);
  if (Cars* e = browsedEntry()) switchObject(e->Damage, false);
  switchObject(MainMenu, false);
}

// Returns nullptr for an index outside the list, which includes any index when the list is empty.
// The pointer goes into the Car vector, so it must not be kept across a change of that vector's
// size.
CarRepairSystem::Cars* CarRepairSystem::browsedEntry() {
  if (CarSelected < 0 || CarSelected >= static_cast<int>(Car.size())) return nullptr;
  return &Car[static_cast<size_t>(CarSelected)];
}

// When the list has no price for the current level, the label keeps its previous text.
void CarRepairSystem::showPrice(const Cars& e) {
  if (DamageLevel >= 0 && DamageLevel < static_cast<int>(e.DamagePrice.size()))
    setText(RepairPrice, std::to_string(e.DamagePrice[static_cast<size_t>(DamageLevel)]));
}

}  // namespace game
