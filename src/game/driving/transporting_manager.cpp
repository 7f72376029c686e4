/*
 * Supplies the two steps in which transport missions differ from the shared mission manager. The
 * time limit is not stored with the manager: it is looked up in the level object's children, on
 * the delivery zone that also reports the win.
 */
#include "game/driving/transporting_manager.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/transport_triggers.h"

namespace game {

void TransportingManager::onModeOff() {
  object().setActive(false);
}

// Writes seconds only when it returns true, so on false the caller's value stays as it was. A zone
// with a CountdownTime of 90 gives a limit of 90 seconds.
bool TransportingManager::levelTimeLimit(engine::SceneObject& level, float& seconds) {
  auto* zone = level.componentInChildren<ParkTriggerTruck>(true);
  if (!zone) {
    log().error("Level " + level.name() + " has no delivery zone!");
    return false;
  }
  seconds = zone->CountdownTime;
  return true;
}

void TransportingManager::reflect(engine::ClassBuilder<TransportingManager>& c) {
  c.field("CurrentLevel", &TransportingManager::CurrentLevel)
      .field("CurrentLevelObject", &TransportingManager::CurrentLevelObject)
      .field("LevelsContainer", &TransportingManager::LevelsContainer)
      .field("CarsContainer", &TransportingManager::CarsContainer)
      .field("successUI", &TransportingManager::successUI)
      .field("ContinueButton", &TransportingManager::ContinueButton)
      .field("FailedUI", &TransportingManager::FailedUI)
      .field("targetTime", &TransportingManager::targetTime)
      .field("CountdownText", &TransportingManager::CountdownText)
      .field("isCountingDown", &TransportingManager::isCountingDown)
      .field("TimerUI", &TransportingManager::TimerUI);
  reflectMethods(c);
}

}  // namespace game
