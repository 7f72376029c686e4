#include "engine/reflection.h"
#include "game/game_classes.h"

namespace game {

void registerProgressClasses(engine::ClassRegistry& /*r*/) {}

}  // namespace game
