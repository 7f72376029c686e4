#pragma once
// The volumes of a parking level besides its bay: an obstacle (a volume or a solid piece) that shows the
// failure panel when the player's vehicle touches it, and a hint volume that shows the go-forward hint when
// the vehicle enters it.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class ParkingCollision : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> FailedUI;
  void onVolumeEnter(engine::Collider& other) override;
  // A solid obstacle is hit rather than entered.
  void onCollisionEnter(engine::Collider& other) override { onVolumeEnter(other); }
  static void reflect(engine::ClassBuilder<ParkingCollision>& c);
};

class GoForwardTrigger : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> GoForwardUI;
  void onVolumeEnter(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<GoForwardTrigger>& c);
};

}  // namespace game
