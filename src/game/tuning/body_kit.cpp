#include "game/tuning/body_kit.h"

#include "engine/prefs.h"
#include "engine/reflection.h"

namespace game {

template <int Category, bool Priced>
void KitPart<Category, Priced>::reflect(engine::RecordBuilder<KitPart>& r) {
  r.field(kKitCategories[Category].partField.data(), &KitPart::object);
  if constexpr (Priced) r.field("Price", &KitPart::Price).field("unlocked", &KitPart::unlocked);
}

template <bool Priced>
void KitWheelSet<Priced>::reflect(engine::RecordBuilder<KitWheelSet>& r) {
  r.field("WheelFR", &KitWheelSet::WheelFR)
      .field("WheelRR", &KitWheelSet::WheelRR)
      .field("WheelFL", &KitWheelSet::WheelFL)
      .field("WheelRL", &KitWheelSet::WheelRL);
  if constexpr (Priced) r.field("Price", &KitWheelSet::Price).field("unlocked", &KitWheelSet::unlocked);
}

template <bool Priced>
void Kit<Priced>::reflect(engine::RecordBuilder<Kit>& r) {
  r.field("CarName", &Kit::CarName)
      .field("FrontBumpers", &Kit::FrontBumpers)
      .field("RearBumpers", &Kit::RearBumpers)
      .field("SideSkirts", &Kit::SideSkirts)
      .field("Hoods", &Kit::Hoods)
      .field("Roofs", &Kit::Roofs)
      .field("spoilers", &Kit::spoilers)
      .field("Wheels", &Kit::Wheels);
}

// The garage's priced records and the driving scene's plain ones.
template struct KitPart<0, true>;
template struct KitPart<1, true>;
template struct KitPart<2, true>;
template struct KitPart<3, true>;
template struct KitPart<4, true>;
template struct KitPart<5, true>;
template struct KitPart<0, false>;
template struct KitPart<1, false>;
template struct KitPart<2, false>;
template struct KitPart<3, false>;
template struct KitPart<4, false>;
template struct KitPart<5, false>;
template struct KitWheelSet<true>;
template struct KitWheelSet<false>;
template struct Kit<true>;
template struct Kit<false>;

std::string kitOwnershipKey(std::string_view carName, int category, int part) {
  return std::string(carName) + std::string(kKitCategories[static_cast<size_t>(category)].ownershipInfix) +
         std::to_string(part);
}

std::string kitFittedKey(int vehicle, int category) {
  return std::to_string(vehicle) + std::string(kKitCategories[static_cast<size_t>(category)].fittedSuffix);
}

void readFittedParts(engine::Prefs& prefs, int vehicle, const std::array<int, kKitCategoryCount>& partCounts,
                     const KitSelection& selected) {
  for (int category = 0; category < kKitCategoryCount; ++category) {
    int stored = prefs.getInt(kitFittedKey(vehicle, category), 0);
    *selected[static_cast<size_t>(category)] =
        stored >= 0 && stored < partCounts[static_cast<size_t>(category)] ? stored : 0;
  }
}

}  // namespace game
