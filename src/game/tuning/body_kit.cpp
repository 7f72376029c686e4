#include "game/tuning/body_kit.h"

#include "engine/prefs.h"

namespace game {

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
