#include "engine/reflection.h"
#include "game/game_classes.h"

namespace game {

void registerDrivingClasses(engine::ClassRegistry& /*r*/) {}

}  // namespace game
