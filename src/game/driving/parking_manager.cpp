/*
 * Supplies a parking level's time limit from the bay under its level object, and registers the
 * manager's fields and button methods with reflection.
 */
#include "game/driving/parking_manager.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/park_trigger.h"

namespace game {

// On failure `seconds` keeps the caller's value, so the result must be checked before the limit is
// used.
bool ParkingManager::levelTimeLimit(engine::SceneObject& level, float& seconds) {
  auto* bay = level.componentInChildren<ParkTrigger>(true);
  if (!bay) {
    // Without a bay the level could never end, nor could its time limit be known.
    log().error("Level " + level.name() + " has no parking bay!");
    return false;
  }
  // The limit belongs to the bay, so each level can have its own; a bay left at its default gives
  // 60 seconds.
  seconds = bay->CountdownTime;
  return true;
}

void ParkingManager::reflect(engine::ClassBuilder<ParkingManager>& c) {
  c.field("CurrentLevel", &ParkingManager::CurrentLevel)
      .field("CurrentLevelObject", &ParkingManager::CurrentLevelObject)
      .field("LevelsContainer", &ParkingManager::LevelsContainer)
      .field("successUI", &ParkingManager::successUI)
      .field("ContinueButton", &ParkingManager::ContinueButton)
      .field("CarsContainer", &ParkingManager::CarsContainer)
      .field("FailedUI", &ParkingManager::FailedUI)
      .field("targetTime", &ParkingManager::targetTime)
      .field("CountdownText", &ParkingManager::CountdownText)
      .field("isCountingDown", &ParkingManager::isCountingDown)
      .field("TimerUI", &ParkingManager::TimerUI);
  reflectMethods(c);
}

}  // namespace game
