#include "game/driving/parking_manager.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "game/driving/park_trigger.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"
#include "game/progress/mission_progress.h"

namespace game {

void ParkingManager::onStart() {
  if (prefs().getInt("ParkingMode", 0) == 0) {
    isCountingDown = false;
    return;
  }
  switchObject(CarsContainer, false);
  switchObject(TimerUI, true);
  if (prefs().getInt(kParkingProgress.currentKey, 0) == 0) prefs().setInt(kParkingProgress.currentKey, 1);
  CurrentLevel = prefs().getInt(kParkingProgress.currentKey, 1);
  ActivateCurrentLevel();
}

void ParkingManager::ActivateCurrentLevel() {
  std::string name = std::to_string(CurrentLevel);
  engine::SceneObject* level = LevelsContainer->childNamed(name);
  if (!level) {
    log().error("Level " + name + " not found in LevelsContainer!");
    return;
  }
  auto* bay = level->componentInChildren<ParkTrigger>(true);
  if (!bay) {
    // Without a bay the level could never end, nor could its time limit be known.
    log().error("Level " + name + " has no parking bay!");
    return;
  }
  switchObject(CurrentLevelObject, false);
  CurrentLevelObject = level;
  level->setActive(true);
  targetTime = bay->CountdownTime;
  isCountingDown = true;
  log().info("Activated level: " + name);
}

void ParkingManager::onFrame() {
  if (attemptSucceeded()) isCountingDown = false;
  if (isCountingDown) {
    targetTime -= time().deltaTime();
    if (targetTime <= 0) {
      isCountingDown = false;
      targetTime = 0;
      switchObject(FailedUI, true);
    }
  }
  if (CountdownText) CountdownText->setText(countdownText(targetTime));
  if (CurrentLevel == kParkingProgress.levels) switchObject(ContinueButton, false);
}

void ParkingManager::OnLevelCompleted() {
  RewardPlayer();
  CurrentLevel += 1;
  prefs().setInt(kParkingProgress.currentKey, CurrentLevel);
  switchObject(successUI, false);
  ActivateCurrentLevel();
}

void ParkingManager::RewardPlayer() {
  int reward = CalculateReward(CurrentLevel);
  int total = addToBalance(prefs(), reward);
  log().info("Player rewarded with " + std::to_string(reward) +
             " money. Total money: " + std::to_string(total));
}

int ParkingManager::CalculateReward(int level) const {
  return kParkingProgress.reward(level);
}

bool ParkingManager::attemptFailed() const {
  return FailedUI && FailedUI->activeSelf();
}

bool ParkingManager::attemptSucceeded() const {
  return successUI && successUI->activeSelf();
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
      .field("TimerUI", &ParkingManager::TimerUI)
      .method("OnLevelCompleted", &ParkingManager::OnLevelCompleted)
      .method("ActivateCurrentLevel", &ParkingManager::ActivateCurrentLevel)
      .method("RewardPlayer", &ParkingManager::RewardPlayer);
}

}  // namespace game
