/*
 * Both methods use the world's asynchronous load in Replace mode: one passes the configured name,
 * the other the name of the scene active when it is called.
 */
#include "game/garage/load_scene_by_name.h"

#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

void LoadSceneByName::OpenScene() {
  world().loadSceneAsync(SceneName, engine::LoadMode::Replace);
}

void LoadSceneByName::ReloadScene() {
  world().loadSceneAsync(world().activeSceneName(), engine::LoadMode::Replace);
}

void LoadSceneByName::reflect(engine::ClassBuilder<LoadSceneByName>& c) {
  c.field("SceneName", &LoadSceneByName::SceneName)
      .method("OpenScene", &LoadSceneByName::OpenScene)
      .method("ReloadScene", &LoadSceneByName::ReloadScene);
}

}  // namespace game
