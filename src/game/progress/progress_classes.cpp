#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/progress/check_prefs.h"

namespace game {

void registerProgressClasses(engine::ClassRegistry& r) {
  r.add<CheckPrefs>("CheckPrefs");
}

}  // namespace game
