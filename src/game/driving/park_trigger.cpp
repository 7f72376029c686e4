/*
 * Turns the player's stay in the bay volume into a level success. Entering hides the go-forward
 * hint and leaving shows it again, while a stay compares the vehicle's yaw with the bay's heading.
 * Once aligned, the success panel and reward label go to the parking manager, which decides
 * whether the success still counts.
 */
#include "game/driving/park_trigger.h"

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/parking_manager.h"
#include "game/object_switch.h"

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
  // Both headings are normalized first, so d stays below 360 and the shorter way round is the
  // smaller of d and 360 - d: 350 against 10 gives d = 340, hence 20 degrees off.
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
  // Alignment is tested during the stay, not on entry, so the player can straighten up inside the
  // bay.
  if (isPlayer(other) && isAligned(other.object().eulerAngles().y)) OnParkingSuccess();
}

void ParkTrigger::OnParkingSuccess() {
  if (!parkingManager) {
    log().error("ParkTrigger on '" + object().path() + "' has no parking manager.");
    return;
  }
  // A refused report, after a failed attempt, leaves the hint as it is.
  if (parkingManager->reportSuccess(SuccessUI, rewardText.get())) switchObject(GoForwardUI, false);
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
