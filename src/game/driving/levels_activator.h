#pragma once
// Switches the map's mission managers and the free-roam vehicle spawn by the stored play modes, once, when
// the map starts; it runs before the spawners so that a switched-off spawn never places a vehicle. Any
// non-zero mode value counts as on.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class LevelsActivator : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> ParkingManagerObj;
  engine::Ref<engine::SceneObject> TransportManagerObj;
  engine::Ref<engine::SceneObject> SpawnPoint;

  void onStart() override;
  static void reflect(engine::ClassBuilder<LevelsActivator>& c);
};

}  // namespace game
