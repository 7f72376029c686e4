#include "game/driving/scene_map_loader.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr const char* kMapScenes[] = {"Scene_Day", "Scene_Cloudy", "demo_city_night"};
}

void SceneMapLoader::onStart() {
  int map = prefs().getInt("MapSelected", 0);
  // Any other value opens nothing, and the loading scene stays.
  if (map < 0 || map >= static_cast<int>(std::size(kMapScenes))) return;
  world().loadSceneAsync(kMapScenes[map]);
}

void SceneMapLoader::reflect(engine::ClassBuilder<SceneMapLoader>& c) {
  c.startOrder(-100);
}

}  // namespace game
