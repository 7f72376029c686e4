#pragma once
// The bay of one parking level: a trigger volume that reports success while the player's vehicle stands in
// it headed the way the bay is drawn, within a tolerance. Headings are compared around the circle, so a
// vehicle at 359.8 degrees is 0.2 degrees off a bay drawn at 0.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class ParkingManager;

class ParkTrigger : public engine::Behaviour {
 public:
  // Degrees.
  float targetRotationY = 0;
  float rotationTolerance = 0.5f;
  engine::Ref<engine::SceneObject> GoForwardUI;
  engine::Ref<engine::SceneObject> SuccessUI;
  engine::Ref<ParkingManager> parkingManager;
  engine::Ref<engine::Label> rewardText;
  // Kept for the scene files only.
  engine::Ref<engine::SceneObject> ParentObject;
  engine::Ref<engine::SceneObject> SpawnPoint;
  // The level's time limit, seconds.
  float CountdownTime = 60;

  // Into [0, 360).
  static float NormalizeAngle(float angle);
  // Whether a heading lies within the tolerance of the bay's heading, both in degrees, the bound included.
  bool isAligned(float heading) const;

  void onStart() override;
  void onVolumeEnter(engine::Collider& other) override;
  void onVolumeStay(engine::Collider& other) override;
  void onVolumeExit(engine::Collider& other) override;
  void OnParkingSuccess();
  static void reflect(engine::ClassBuilder<ParkTrigger>& c);
};

}  // namespace game
