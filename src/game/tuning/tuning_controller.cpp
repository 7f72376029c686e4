#include "game/tuning/tuning_controller.h"

#include <string>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/garage/upgrade_purchase.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"
#include "game/screen_text.h"
#include "game/sound.h"

namespace game {

void TuningController::reflect(engine::ClassBuilder<TuningController>& c) {
  c.field("TuningCar", &TuningController::TuningCar)
      .field("TuningCarSelected", &TuningController::TuningCarSelected)
      .field("PreviousTuningCarSelected", &TuningController::PreviousTuningCarSelected)
      .field("CategorySelected", &TuningController::CategorySelected)
      .field("CategoryImage", &TuningController::CategoryImage)
      .field("CategoryImageUI", &TuningController::CategoryImageUI)
      .field("FrontBumperSelected", &TuningController::FrontBumperSelected)
      .field("RearBumperSelected", &TuningController::RearBumperSelected)
      .field("SideSkirtSelected", &TuningController::SideSkirtSelected)
      .field("HoodSelected", &TuningController::HoodSelected)
      .field("RoofSelected", &TuningController::RoofSelected)
      .field("SpoilerSelected", &TuningController::SpoilerSelected)
      .field("WheelSelected", &TuningController::WheelSelected)
      .field("Money", &TuningController::Money)
      .field("MoneyText", &TuningController::MoneyText)
      .field("Locked", &TuningController::Locked)
      .field("PartPrice", &TuningController::PartPrice)
      .field("Buy", &TuningController::Buy)
      .field("Fit", &TuningController::Fit)
      .field("NotMoney", &TuningController::NotMoney)
      .field("ButtonSound", &TuningController::ButtonSound)
      .field("BuySound", &TuningController::BuySound)
      .field("NotMoneySound", &TuningController::NotMoneySound)
      .field("FitSound", &TuningController::FitSound)
      .field("FSTP", &TuningController::FSTP)
      .field("Blur", &TuningController::Blur)
      .method("NextTuningCategory", &TuningController::NextTuningCategory)
      .method("PreviousTuningCategory", &TuningController::PreviousTuningCategory)
      .method("NextTuningPart", &TuningController::NextTuningPart)
      .method("PreviousTuningPart", &TuningController::PreviousTuningPart)
      .method("BuyPart", &TuningController::BuyPart)
      .method("SelectTuningPart", &TuningController::SelectTuningPart)
      .method("Back", &TuningController::Back)
      .method("NotMoneyBack", &TuningController::NotMoneyBack);
}

void TuningController::onStart() {
  CarSelectorScript = component<CarSelector>();
  AuSource = component<engine::AudioSource>();
  if (!CarSelectorScript)
    log().error("TuningController on '" + object().path() + "' has no CarSelector on its object.");
  else
    TuningCarSelected = PreviousTuningCarSelected = CarSelectorScript->CarSelected;
  Load();
  ShowParts();
}

void TuningController::onFrame() {
  if (followBrowsedVehicle(CarSelectorScript, TuningCarSelected, PreviousTuningCarSelected)) Load();

  Money = prefs().getInt("Money", 0);
  setText(MoneyText, priceText(Money));

  if (CategoryImageUI && CategorySelected >= 0 && CategorySelected < static_cast<int>(CategoryImage.size()))
    CategoryImageUI->sprite = CategoryImage[static_cast<size_t>(CategorySelected)];

  int price = 0;
  bool owned = false;
  if (!previewed(price, owned)) return;
  if (owned) {
    setText(Locked, "Unlocked");
    setText(PartPrice, "");
    switchObject(Fit, true);
    switchObject(Buy, false);
  } else {
    setText(Locked, "Locked");
    setText(PartPrice, priceText(price));
    switchObject(Buy, true);
    switchObject(Fit, false);
  }
}

void TuningController::Load() {
  TuningCars* kit = current();
  if (!kit) return;
  for (int category = 0; category < kKitCategoryCount; ++category)
    kit->withCategory(category, [&](auto& parts) {
      for (size_t i = 0; i < parts.size(); ++i)
        parts[i].unlocked =
            prefs().getInt(kitOwnershipKey(kit->CarName, category, static_cast<int>(i)), 0) == 1;
    });
  readFittedParts(prefs(), TuningCarSelected, kit->partCounts(), selection());
  ShowParts();
}

void TuningController::ShowParts() {
  if (TuningCars* kit = current()) showKit(*kit, selection());
}

void TuningController::NextTuningCategory() {
  playClip(AuSource, ButtonSound);
  CategorySelected = CategorySelected + 1 >= categoryCount() ? 0 : CategorySelected + 1;
}

void TuningController::PreviousTuningCategory() {
  playClip(AuSource, ButtonSound);
  CategorySelected = CategorySelected <= 0 ? categoryCount() - 1 : CategorySelected - 1;
}

void TuningController::NextTuningPart() {
  playClip(AuSource, ButtonSound);
  stepPart(1);
}

void TuningController::PreviousTuningPart() {
  playClip(AuSource, ButtonSound);
  stepPart(-1);
}

void TuningController::stepPart(int by) {
  TuningCars* kit = current();
  if (!kit || CategorySelected < 0 || CategorySelected >= kKitCategoryCount) return;
  int count = kit->partCount(CategorySelected);
  if (count <= 0) return;
  int& part = *selection()[static_cast<size_t>(CategorySelected)];
  part += by;
  if (part >= count) part = 0;
  if (part < 0) part = count - 1;
  ShowParts();
}

void TuningController::BuyPart() {
  TuningCars* kit = current();
  int price = 0;
  bool owned = false;
  if (!kit || !previewed(price, owned)) return;
  // The store, not the balance read at the start of the frame: another screen may have spent it since.
  int part = *selection()[static_cast<size_t>(CategorySelected)];
  std::optional<int32_t> balance =
      buyUpgrade(prefs(), price, {Buy, Fit, NotMoney, Blur, AuSource, BuySound, NotMoneySound}, [&] {
        kit->withCategory(CategorySelected,
                          [&](auto& parts) { parts[static_cast<size_t>(part)].unlocked = true; });
        prefs().setInt(kitOwnershipKey(kit->CarName, CategorySelected, part), 1);
      });
  if (balance) Money = *balance;
}

void TuningController::SelectTuningPart() {
  playInTurn(AuSource, FitSound, FSTP);
  if (CategorySelected < 0 || CategorySelected >= kKitCategoryCount) return;
  prefs().setInt(kitFittedKey(TuningCarSelected, CategorySelected),
                 *selection()[static_cast<size_t>(CategorySelected)]);
}

void TuningController::Back() {
  playClip(AuSource, ButtonSound);
  Load();
}

void TuningController::NotMoneyBack() {
  playClip(AuSource, ButtonSound);
  if (Blur) Blur->setEnabled(false);
}

TuningController::TuningCars* TuningController::current() {
  if (TuningCarSelected < 0 || TuningCarSelected >= static_cast<int>(TuningCar.size())) return nullptr;
  return &TuningCar[static_cast<size_t>(TuningCarSelected)];
}

KitSelection TuningController::selection() {
  return {&FrontBumperSelected, &RearBumperSelected, &SideSkirtSelected, &HoodSelected,
          &RoofSelected,        &SpoilerSelected,    &WheelSelected};
}

int TuningController::categoryCount() const {
  return CategoryImage.empty() ? kKitCategoryCount : static_cast<int>(CategoryImage.size());
}

bool TuningController::previewed(int& price, bool& owned) {
  TuningCars* kit = current();
  if (!kit || CategorySelected < 0 || CategorySelected >= kKitCategoryCount) return false;
  int part = *selection()[static_cast<size_t>(CategorySelected)];
  bool found = false;
  kit->withCategory(CategorySelected, [&](auto& parts) {
    if (part < 0 || part >= static_cast<int>(parts.size())) return;
    price = parts[static_cast<size_t>(part)].Price;
    owned = parts[static_cast<size_t>(part)].unlocked;
    found = true;
  });
  return found;
}

}  // namespace game
