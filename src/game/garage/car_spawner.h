#pragma once
// Places a copy of the stored vehicle's object template at its own object's position and rotation when it
// starts, as a root of the scene; its Back button leaves for another scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class CarSpawner : public engine::Behaviour {
 public:
  // The vehicle index placed: the stored "CarSelected", read when the component starts.
  int ObjToSpawn = 0;
  // Taken when the component starts: its own object.
  engine::Ref<engine::SceneObject> SpawnPoint;
  // One template per vehicle index.
  std::vector<std::shared_ptr<const engine::Template>> ObjSelected;

  void onStart() override;
  void Back(const std::string& lev);

  static void reflect(engine::ClassBuilder<CarSpawner>& c);
};

}  // namespace game
