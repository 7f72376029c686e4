/*
 * Keeps one browsed index and redraws the garage from it each frame: the vehicle object, name,
 * ownership panel, balance and stat bars. Browsing just moves the index, and onFrame turns the
 * change into a picture. Buying and selecting write to the stored preferences, while Load and
 * BackFunc bring the index back from there. The free functions at the end hold drawing and
 * following logic that other garage screens can use with their own data.
 */
#include "game/garage/car_selector.h"

#include <algorithm>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/object_switch.h"
#include "game/screen_text.h"

namespace game {

void CarSelector::Cars::reflect(engine::RecordBuilder<Cars>& r) {
  r.field("name", &Cars::name)
      .field("carObj", &Cars::carObj)
      .field("price", &Cars::price)
      .field("Unlocked", &Cars::Unlocked)
      .field("Torque", &Cars::Torque)
      .field("HorsePower", &Cars::HorsePower)
      .field("BrakeTorque", &Cars::BrakeTorque);
}

void CarSelector::reflect(engine::ClassBuilder<CarSelector>& c) {
  c.field("car", &CarSelector::car)
      .field("Locked", &CarSelector::Locked)
      .field("CarName", &CarSelector::CarName)
      .field("CarPrice", &CarSelector::CarPrice)
      .field("Buy", &CarSelector::Buy)
      .field("Select", &CarSelector::Select)
      .field("NotMoney", &CarSelector::NotMoney)
      .field("CarTorqueUI", &CarSelector::CarTorqueUI)
      .field("CarHpUI", &CarSelector::CarHpUI)
      .field("CarBrakeUI", &CarSelector::CarBrakeUI)
      .field("CarSelected", &CarSelector::CarSelected)
      .field("TotalCar", &CarSelector::TotalCar)
      .field("Money", &CarSelector::Money)
      .field("MoneyText", &CarSelector::MoneyText)
      .method("Load", &CarSelector::Load)
      .method("Next", &CarSelector::Next)
      .method("Previous", &CarSelector::Previous)
      .method("SelectCarButton", &CarSelector::SelectCarButton)
      .method("BuyFunc", &CarSelector::BuyFunc)
      .method("SelectFunc", &CarSelector::SelectFunc)
      .method("BackFunc", &CarSelector::BackFunc)
      .method("genBut", &CarSelector::genBut);
}

void CarSelector::onStart() {
  // The count comes from the list itself, replacing any value set beforehand; Next and Previous do
  // nothing until it is above zero.
  TotalCar = static_cast<int>(car.size());
  if (inCatalogue(CarSelected)) {
    const Cars& shown = car[static_cast<size_t>(CarSelected)];
    setText(CarName, shown.name);
    setText(CarPrice, priceText(shown.price));
  }
  // Load may move the index to another entry, so the labels filled above can be out of date until
  // onFrame rewrites them.
  Load();
}

void CarSelector::onFrame() {
  showOnly(CarSelected);

  // The index must fit both the entry list and the fixed name table, since both are read with it
  // below.
  if (inCatalogue(CarSelected) && CarSelected < kVehicleCount) {
    // The fixed name table, not the entry's own name: a mistyped entry still reads the right key.
    showOwnership(prefs().getInt(kVehicleNames[static_cast<size_t>(CarSelected)], 0),
                  car[static_cast<size_t>(CarSelected)].price, {Locked, CarPrice, Buy, Select});
  }
  if (inCatalogue(CarSelected)) setText(CarName, car[static_cast<size_t>(CarSelected)].name);

  // Re-read each frame, so a balance changed elsewhere shows up here; BuyFunc compares prices with
  // this copy.
  Money = prefs().getInt("Money", 0);
  setText(MoneyText, priceText(Money));

  if (inCatalogue(CarSelected))
    easeStats(car[static_cast<size_t>(CarSelected)], time().deltaTime(), CarTorqueUI, CarHpUI, CarBrakeUI);
}

void CarSelector::Load() {
  CarSelected = storedSelection();
  // Just the stored value 1 counts as owned; a missing key reads as 0.
  for (Cars& entry : car) entry.Unlocked = prefs().getInt(entry.name, 0) == 1;
}

void CarSelector::Next() {
  if (TotalCar <= 0) return;
  // Wraps at the end: with 25 entries, index 24 goes to 0 and index 3 to 4.
  CarSelected = CarSelected >= TotalCar - 1 ? 0 : CarSelected + 1;
}

void CarSelector::Previous() {
  if (TotalCar <= 0) return;
  CarSelected = CarSelected <= 0 ? TotalCar - 1 : CarSelected - 1;
}

void CarSelector::SelectCarButton(int CarNumber) {
  if (!inCatalogue(CarNumber)) {
    warnOutsideCatalogue(CarNumber);
    return;
  }
  CarSelected = CarNumber;
  prefs().setInt("CarSelected", CarNumber);
}

void CarSelector::BuyFunc() {
  if (!inCatalogue(CarSelected)) return;
  Cars& entry = car[static_cast<size_t>(CarSelected)];
  // A price equal to the balance is accepted: 500 buys an entry priced 500 and leaves 0.
  if (Money < entry.price) {
    switchObject(NotMoney, true);
    return;
  }
  Money -= entry.price;
  prefs().setInt("Money", Money);
  entry.Unlocked = true;
  prefs().setInt(entry.name, 1);
  // One flush for both keys: a process killed now keeps either the old balance or the new one with the
  // vehicle.
  prefs().flush();
  // Swaps the buttons at once instead of waiting for the next onFrame.
  switchObject(Buy, false);
  switchObject(Select, true);
}

void CarSelector::SelectFunc() {
  prefs().setInt("CarSelected", CarSelected);
  showOnly(CarSelected);
}

void CarSelector::BackFunc() {
  // Drops any browsing that was not confirmed with a selection.
  CarSelected = storedSelection();
  showOnly(CarSelected);
}

void CarSelector::warnOutsideCatalogue(int index) const {
  log().warning("Vehicle index " + std::to_string(index) + " is not in the catalogue (0 to " +
                std::to_string(static_cast<int>(car.size()) - 1) + "); the choice stays as it was.");
}

int CarSelector::storedSelection() const {
  int stored = prefs().getInt("CarSelected", 0);
  // The name-table limit is checked as well as the list, so a stored index can be used with both.
  // An empty catalogue also gives 0, which is why callers still test the index.
  return stored >= 0 && stored < kVehicleCount && inCatalogue(stored) ? stored : 0;
}

void CarSelector::showOnly(int index) {
  // Everything goes off before the one entry goes on, so the order must stay. An index outside the
  // catalogue leaves all entries hidden.
  for (Cars& entry : car) switchObject(entry.carObj, false);
  if (inCatalogue(index)) switchObject(car[static_cast<size_t>(index)].carObj, true);
}

bool followBrowsedVehicle(const engine::Ref<CarSelector>& catalogue, int& selected, int& previous) {
  if (catalogue) selected = catalogue->CarSelected;
  // Reports a change once: with previous at 2 and the catalogue at 5, this call answers true and
  // the next one false. Without a catalogue, the caller's own value is compared.
  if (selected == previous) return false;
  previous = selected;
  return true;
}

void showOwnership(int owned, int price, const CatalogueEntryPanel& panel) {
  // Both branches set both buttons, so browsing from an owned entry to a locked one leaves no
  // button over from before.
  if (owned == 1) {
    setText(panel.locked, "Owned");
    setText(panel.price, "");
    switchObject(panel.select, true);
    switchObject(panel.buy, false);
  } else if (owned == 0) {
    setText(panel.locked, "Locked");
    setText(panel.price, priceText(price));
    switchObject(panel.buy, true);
    switchObject(panel.select, false);
  }
}

void easeStats(const CarSelector::Cars& shown, float deltaTime, const engine::Ref<engine::Slider>& torque,
               const engine::Ref<engine::Slider>& power, const engine::Ref<engine::Slider>& brakes) {
  // Each frame closes three times the frame time of what is left, so a newly browsed entry's bars grow in.
  float step = std::clamp(3.0f * deltaTime, 0.0f, 1.0f);
  // A frame of 0.02 s gives a step of 0.06, so a bar at 0 heading for 100 moves to 6, then to
  // 11.64. The clamp makes a frame longer than a third of a second land on the target rather than
  // pass it.
  auto ease = [step](const engine::Ref<engine::Slider>& bar, float target) {
    if (!bar) return;
    float value = bar->value();
    bar->setValue(value + (target - value) * step);
  };
  ease(torque, shown.Torque);
  ease(power, shown.HorsePower);
  ease(brakes, shown.BrakeTorque);
}

}  // namespace game
