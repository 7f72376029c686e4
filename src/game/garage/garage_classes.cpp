#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/garage/car_selected_button.h"
#include "game/garage/car_selector.h"
#include "game/garage/car_spawner.h"
#include "game/garage/load_scene_by_name.h"

namespace game {

void registerGarageClasses(engine::ClassRegistry& r) {
  r.add<CarSelector>("CarSelector");
  r.add<CarSelectedButton>("CarSelectedButton");
  r.add<CarSpawner>("CarSpawner");
  r.add<LoadSceneByName>("LoadSceneByName");
}

}  // namespace game
