/*
 * Stores the player's choice of bike under its own key, while the listing of bikes comes from the
 * shared catalogue screen.
 */
#include "game/garage/bike_selector.h"

#include <string>

#include "engine/prefs.h"
#include "engine/reflection.h"

namespace game {

void BikeSelector::reflect(engine::ClassBuilder<BikeSelector>& c) {
  reflectCommon(c);
  c.field("BikeSelected", &BikeSelector::BikeSelected)
      .field("TotalBikes", &BikeSelector::TotalBikes)
      .method("SelectBikeButton", &BikeSelector::SelectBikeButton);
}

void BikeSelector::SelectBikeButton(int BikeNumber) {
  // Checked before anything is written, so a refused number changes neither the field nor the
  // stored key.
  if (!inList(BikeNumber)) {
    log().warning("Bike " + std::to_string(BikeNumber) + " is not in the list (0 to " +
                  std::to_string(static_cast<int>(car.size()) - 1) + "); the choice stays as it was.");
    return;
  }
  BikeSelected = BikeNumber;
  prefs().setInt("BikeSelected", BikeNumber);
}

}  // namespace game
