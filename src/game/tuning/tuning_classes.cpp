#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/tuning/random_tuning.h"
#include "game/tuning/tuning_controller.h"
#include "game/tuning/tuning_loader.h"

namespace game {

void registerTuningClasses(engine::ClassRegistry& r) {
  r.add<TuningController>("TuningController");
  r.add<TuningLoader>("TuningLoader");
  r.add<RandomTuning>("RandomTuning");
}

}  // namespace game
