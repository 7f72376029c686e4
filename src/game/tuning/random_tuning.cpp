#include "game/tuning/random_tuning.h"

#include "engine/random.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

void RandomTuning::reflect(engine::ClassBuilder<RandomTuning>& c) {
  c.field("TuningCar", &RandomTuning::TuningCar)
      .field("FrontBumperSelected", &RandomTuning::FrontBumperSelected)
      .field("RearBumperSelected", &RandomTuning::RearBumperSelected)
      .field("SideSkirtSelected", &RandomTuning::SideSkirtSelected)
      .field("HoodSelected", &RandomTuning::HoodSelected)
      .field("RoofSelected", &RandomTuning::RoofSelected)
      .field("SpoilerSelected", &RandomTuning::SpoilerSelected)
      .field("WheelSelected", &RandomTuning::WheelSelected);
}

void RandomTuning::onCreate() {
  KitSelection selected = {&FrontBumperSelected, &RearBumperSelected, &SideSkirtSelected, &HoodSelected,
                           &RoofSelected,        &SpoilerSelected,    &WheelSelected};
  for (int category = 0; category < kKitCategoryCount; ++category)
    *selected[static_cast<size_t>(category)] = world().random().below(TuningCar.partCount(category));
  showKit(TuningCar, selected);
}

}  // namespace game
