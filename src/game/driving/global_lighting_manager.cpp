/*
 * Decides as each copy is created whether it stays or goes, by searching the world for one already
 * marked.
 */
#include "game/driving/global_lighting_manager.h"

#include "engine/world.h"

namespace game {

GlobalLightingManager* GlobalLightingManager::instance(engine::World& world) {
  for (GlobalLightingManager* m : world.findComponents<GlobalLightingManager>(true))
    if (m->isInstance_ && !m->object().destroyPending()) return m;
  return nullptr;
}

void GlobalLightingManager::onCreate() {
  // This copy is still unmarked here, so the search cannot find it.
  if (instance(world())) {
    world().destroy(&object());
    return;
  }
  isInstance_ = true;
  world().keepAcrossLoads(&object());
}

}  // namespace game
