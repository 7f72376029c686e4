#include "engine/reflection.h"
#include "game/game_classes.h"

namespace game {

void registerAdsClasses(engine::ClassRegistry& /*r*/) {}

}  // namespace game
