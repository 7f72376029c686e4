#include "engine/reflection.h"
#include "game/game_classes.h"

namespace game {

void registerContentClasses(engine::ClassRegistry& /*r*/) {}

}  // namespace game
