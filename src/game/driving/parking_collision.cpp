/*
 * Reacts to the player's vehicle entering a parking level's volumes by switching on the failure
 * panel or the go-forward hint.
 */
#include "game/driving/parking_collision.h"

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/parking_manager.h"
#include "game/object_switch.h"

namespace game {

// A manager is matched by sharing this obstacle's failure panel, so a success under a manager with
// a different panel does not block the failure here.
void ParkingCollision::onVolumeEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // After a success the attempt is over: touching an obstacle then changes nothing.
  for (const ParkingManager* manager : world().findComponents<ParkingManager>())
    if (manager->FailedUI.get() == FailedUI.get() && manager->attemptSucceeded()) return;
  switchObject(FailedUI, true);
}

void ParkingCollision::reflect(engine::ClassBuilder<ParkingCollision>& c) {
  c.field("FailedUI", &ParkingCollision::FailedUI);
}

void GoForwardTrigger::onVolumeEnter(engine::Collider& other) {
  // Nothing here hides the hint again; ParkTrigger does that for its own GoForwardUI.
  if (other.object().compareTag("Player")) switchObject(GoForwardUI, true);
}

void GoForwardTrigger::reflect(engine::ClassBuilder<GoForwardTrigger>& c) {
  c.field("GoForwardUI", &GoForwardTrigger::GoForwardUI);
}

}  // namespace game
