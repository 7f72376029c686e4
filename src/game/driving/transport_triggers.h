#pragma once
// The two zones of a transport level: the delivery zone, which wins the level when the trailer enters it,
// and the truck's arrival zone, which stops the countdown and shows its panel. Both act on entry only.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class TransportingManager;

class ParkTriggerTruck : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> SuccessUI;
  engine::Ref<TransportingManager> transportingManager;
  engine::Ref<engine::Label> rewardText;
  // Kept for the scene files only.
  engine::Ref<engine::SceneObject> ParentObject;
  // The level's time limit, seconds.
  float CountdownTime = 60;

  void onVolumeEnter(engine::Collider& other) override;
  void OnParkingSuccess();
  static void reflect(engine::ClassBuilder<ParkTriggerTruck>& c);
};

class TruckParkTrigger : public engine::Behaviour {
 public:
  engine::Ref<TransportingManager> transportingManager;
  engine::Ref<engine::SceneObject> SuccesUI;

  void onVolumeEnter(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<TruckParkTrigger>& c);
};

}  // namespace game
