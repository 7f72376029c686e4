#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/garage/load_scene_by_name.h"

namespace game {

void registerGarageClasses(engine::ClassRegistry& r) {
  r.add<LoadSceneByName>("LoadSceneByName");
}

}  // namespace game
