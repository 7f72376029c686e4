/*
 * Runs a chain of numbered timed levels: start picks the stored level, ActivateCurrentLevel shows
 * it and sets the clock, and onFrame counts down to a failure. The failure and success panels
 * double as the state of the attempt, so attemptFailed and attemptSucceeded simply ask whether a
 * panel is active.
 */
#include "game/driving/mission_manager.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"

namespace game {

void MissionManager::onStart() {
  if (prefs().getInt(modeKey(), 0) == 0) {
    onModeOff();
    isCountingDown = false;
    return;
  }
  switchObject(CarsContainer, false);
  switchObject(TimerUI, true);
  const MissionProgress& p = progress();
  // Levels count from 1, so a stored 0 or an absent value becomes level 1.
  if (prefs().getInt(p.currentKey, 0) == 0) prefs().setInt(p.currentKey, 1);
  CurrentLevel = prefs().getInt(p.currentKey, 1);
  ActivateCurrentLevel();
}

void MissionManager::ActivateCurrentLevel() {
  std::string name = std::to_string(CurrentLevel);
  engine::SceneObject* level = LevelsContainer ? LevelsContainer->childNamed(name) : nullptr;
  if (!level) {
    log().error("Level " + name + " not found in LevelsContainer!");
    return;
  }
  float limit = 0;
  // Both early returns come before any change, so the previous level object and its clock stay as
  // they were.
  if (!levelTimeLimit(*level, limit)) return;
  // The old level goes off before the new one goes on; if both are the same object it still ends
  // up active.
  switchObject(CurrentLevelObject, false);
  CurrentLevelObject = level;
  level->setActive(true);
  targetTime = limit;
  isCountingDown = true;
  log().info("Activated level: " + name);
}

void MissionManager::onFrame() {
  // Checked before the clock moves, so an attempt already won cannot run out of time in this
  // frame.
  if (attemptSucceeded()) isCountingDown = false;
  if (isCountingDown) {
    targetTime -= time().deltaTime();
    if (targetTime <= 0) {
      isCountingDown = false;
      // With 0.01 s left and a 0.02 s frame the clock would stand at -0.01; it is held at 0 for
      // the text.
      targetTime = 0;
      switchObject(FailedUI, true);
    }
  }
  if (CountdownText) CountdownText->setText(countdownText(targetTime));
  if (CurrentLevel == progress().levels) switchObject(ContinueButton, false);
}

void MissionManager::OnLevelCompleted() {
  // Paid before the number rises, because the reward is worked out from CurrentLevel: finishing
  // level 3 pays for 3 and then stores 4.
  RewardPlayer();
  CurrentLevel += 1;
  prefs().setInt(progress().currentKey, CurrentLevel);
  switchObject(successUI, false);
  ActivateCurrentLevel();
}

void MissionManager::RewardPlayer() {
  int reward = CalculateReward(CurrentLevel);
  int total = addToBalance(prefs(), reward);
  log().info("Player rewarded with " + std::to_string(reward) +
             " money. Total money: " + std::to_string(total));
}

bool MissionManager::attemptFailed() const {
  return FailedUI && FailedUI->activeSelf();
}

bool MissionManager::attemptSucceeded() const {
  return successUI && successUI->activeSelf();
}

bool MissionManager::reportSuccess(const engine::Ref<engine::SceneObject>& panel, engine::Label* rewardText) {
  // A player who ran out of time or hit an obstacle has failed this attempt, whatever follows.
  if (attemptFailed()) return false;
  // Must be read before the panel is switched on; a repeated call finds it active and does not pay
  // the last level's reward again.
  const bool firstStep = !(panel && panel->activeSelf());
  switchObject(panel, true);
  if (rewardText) rewardText->setText("+ " + std::to_string(CalculateReward(CurrentLevel)) + "$");
  progress().raise(prefs(), CurrentLevel);
  if (firstStep && CurrentLevel == progress().levels) RewardPlayer();
  return true;
}

}  // namespace game
