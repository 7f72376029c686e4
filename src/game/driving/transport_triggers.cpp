/*
 * Turns volume entries into results for a transport level, telling the two zones apart by the tag
 * of the object that enters. The Trailer zone hands its panel and reward label to the manager's
 * reportSuccess, so the manager carries out the win. The Player zone works by itself: it clears
 * the manager's countdown flag and switches its own panel on.
 */
#include "game/driving/transport_triggers.h"

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/transporting_manager.h"
#include "game/object_switch.h"

namespace game {

void ParkTriggerTruck::onVolumeEnter(engine::Collider& other) {
  if (other.object().compareTag("Trailer")) OnParkingSuccess();
}

void ParkTriggerTruck::OnParkingSuccess() {
  if (!transportingManager) {
    log().error("ParkTriggerTruck on '" + object().path() + "' has no transporting manager.");
    return;
  }
  transportingManager->reportSuccess(SuccessUI, rewardText.get());
}

void ParkTriggerTruck::reflect(engine::ClassBuilder<ParkTriggerTruck>& c) {
  c.field("SuccessUI", &ParkTriggerTruck::SuccessUI)
      .field("transportingManager", &ParkTriggerTruck::transportingManager)
      .field("rewardText", &ParkTriggerTruck::rewardText)
      .field("ParentObject", &ParkTriggerTruck::ParentObject)
      .field("CountdownTime", &ParkTriggerTruck::CountdownTime);
}

void TruckParkTrigger::onVolumeEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // The manager is optional here: without one the countdown flag is left alone, but the panel
  // still comes on.
  if (transportingManager) transportingManager->isCountingDown = false;
  switchObject(SuccesUI, true);
}

void TruckParkTrigger::reflect(engine::ClassBuilder<TruckParkTrigger>& c) {
  c.field("transportingManager", &TruckParkTrigger::transportingManager)
      .field("SuccesUI", &TruckParkTrigger::SuccesUI);
}

}  // namespace game
