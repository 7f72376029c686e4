#include "engine/reflection.h"
#include "game/game_classes.h"

namespace game {

void registerGarageClasses(engine::ClassRegistry& /*r*/) {}

}  // namespace game
