#pragma once
// A headless world with every engine and game class registered, content held in memory, and helpers to step
// it.
#include <memory>
#include <string>
#include <utility>

#include "engine/engine_classes.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/game_classes.h"

namespace gametest {

inline std::unique_ptr<engine::ClassRegistry> makeGameRegistry() {
  auto r = std::make_unique<engine::ClassRegistry>();
  engine::registerEngineClasses(*r);
  game::registerGameClasses(*r);
  return r;
}

struct GameWorld {
  std::unique_ptr<engine::ClassRegistry> registry = makeGameRegistry();
  std::shared_ptr<engine::MemorySource> content = std::make_shared<engine::MemorySource>("test");
  std::unique_ptr<engine::World> world;

  explicit GameWorld(engine::WorldConfig cfg = {}) {
    world = std::make_unique<engine::World>(*registry, std::move(cfg));
    world->assets().addSource(content);
  }
  engine::World& operator*() { return *world; }
  engine::World* operator->() { return world.get(); }
  engine::Prefs& prefs() { return world->prefs(); }

  // Opens a scene given as JSON and plays one frame so that its behaviours have started.
  void open(const std::string& name, const std::string& json) {
    content->put("scenes/" + name + ".scene", json);
    world->loadScene(name);
    world->step(1.0f / 60);
    world->step(1.0f / 60);
  }
};

}  // namespace gametest
