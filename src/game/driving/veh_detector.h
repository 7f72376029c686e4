#pragma once
// The other mode switch of a map: it only switches things on (a mode counts when its key is exactly 1), so
// the objects it handles start switched off in the scene. Its quit button resets the play modes.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class VehDetector : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> CarDeps;
  engine::Ref<engine::SceneObject> TransportManager;
  engine::Ref<engine::SceneObject> ParkingManager;
  // Kept for the scene files; nothing reads it.
  int VehicleMode = 0;

  void onStart() override;
  // Resets the modes only; the quit control that calls it leaves the scene.
  void UnloadDataOnQuit();
  static void reflect(engine::ClassBuilder<VehDetector>& c);
};

}  // namespace game
