#include "game/tuning/tuning_loader.h"

#include "engine/reflection.h"

namespace game {

void TuningLoader::reflect(engine::ClassBuilder<TuningLoader>& c) {
  c.field("TuningCar", &TuningLoader::TuningCar)
      .field("CarNumber", &TuningLoader::CarNumber)
      .field("FrontBumperSelected", &TuningLoader::FrontBumperSelected)
      .field("RearBumperSelected", &TuningLoader::RearBumperSelected)
      .field("SideSkirtSelected", &TuningLoader::SideSkirtSelected)
      .field("HoodSelected", &TuningLoader::HoodSelected)
      .field("RoofSelected", &TuningLoader::RoofSelected)
      .field("SpoilerSelected", &TuningLoader::SpoilerSelected)
      .field("WheelSelected", &TuningLoader::WheelSelected);
}

void TuningLoader::onStart() {
  KitSelection selected = {&FrontBumperSelected, &RearBumperSelected, &SideSkirtSelected, &HoodSelected,
                           &RoofSelected,        &SpoilerSelected,    &WheelSelected};
  // Ownership is not read: the garage fits only owned parts.
  readFittedParts(prefs(), CarNumber, TuningCar.partCounts(), selected);
  showKit(TuningCar, selected);
}

}  // namespace game
