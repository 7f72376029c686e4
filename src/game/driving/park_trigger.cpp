#include "game/driving/park_trigger.h"

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "game/driving/parking_manager.h"
#include "game/object_switch.h"
#include "game/progress/mission_progress.h"

namespace game {

namespace {
bool isPlayer(const engine::Collider& c) {
  return c.object().compareTag("Player");
}
}  // namespace

float ParkTrigger::NormalizeAngle(float angle) {
  float r = std::fmod(angle, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder rounds up to 360 itself.
  return r >= 360.0f ? 0.0f : r;
}

bool ParkTrigger::isAligned(float heading) const {
  float d = std::fabs(NormalizeAngle(heading) - NormalizeAngle(targetRotationY));
  return std::min(d, 360.0f - d) <= rotationTolerance;
}

void ParkTrigger::onStart() {
  if (auto* box = component<engine::BoxCollider>()) box->isTrigger = true;
  targetRotationY = NormalizeAngle(targetRotationY);
}

void ParkTrigger::onVolumeEnter(engine::Collider& other) {
  if (isPlayer(other)) switchObject(GoForwardUI, false);
}

void ParkTrigger::onVolumeExit(engine::Collider& other) {
  if (isPlayer(other)) switchObject(GoForwardUI, true);
}

void ParkTrigger::onVolumeStay(engine::Collider& other) {
  // A player who ran out of time or hit an obstacle has failed this attempt, whatever follows.
  if (parkingManager && parkingManager->attemptFailed()) return;
  if (isPlayer(other) && isAligned(other.object().eulerAngles().y)) OnParkingSuccess();
}

void ParkTrigger::OnParkingSuccess() {
  const bool firstStep = !(SuccessUI && SuccessUI->activeSelf());
  switchObject(SuccessUI, true);
  switchObject(GoForwardUI, false);
  int level = parkingManager->CurrentLevel;
  if (rewardText) rewardText->setText("+ " + std::to_string(parkingManager->CalculateReward(level)) + "$");
  kParkingProgress.raise(prefs(), level);
  // The last level hides Continue, which pays every other level; its reward is paid as its panel appears.
  if (firstStep && level == kParkingProgress.levels) parkingManager->RewardPlayer();
}

void ParkTrigger::reflect(engine::ClassBuilder<ParkTrigger>& c) {
  c.field("targetRotationY", &ParkTrigger::targetRotationY)
      .field("rotationTolerance", &ParkTrigger::rotationTolerance)
      .field("GoForwardUI", &ParkTrigger::GoForwardUI)
      .field("SuccessUI", &ParkTrigger::SuccessUI)
      .field("parkingManager", &ParkTrigger::parkingManager)
      .field("rewardText", &ParkTrigger::rewardText)
      .field("ParentObject", &ParkTrigger::ParentObject)
      .field("SpawnPoint", &ParkTrigger::SpawnPoint)
      .field("CountdownTime", &ParkTrigger::CountdownTime);
}

}  // namespace game
