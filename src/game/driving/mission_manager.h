#pragma once
// What the parking and the truck-transport missions share: a manager that switches on the object of the
// current level (a direct child of LevelsContainer named by the level's number), counts the level's time down
// on the countdown label, shows the failure panel when the time is up, and on Continue pays the reward and
// moves to the next level; and the success step of a level's goal zone. The families differ in their keys,
// rewards and the zone that holds a level's time limit (MissionProgress and the hooks below).
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/progress/mission_progress.h"

namespace game {

class MissionManager : public engine::Behaviour {
 public:
  int CurrentLevel = 0;
  engine::Ref<engine::SceneObject> CurrentLevelObject;
  engine::Ref<engine::SceneObject> LevelsContainer;
  engine::Ref<engine::SceneObject> successUI;
  engine::Ref<engine::SceneObject> ContinueButton;
  engine::Ref<engine::SceneObject> CarsContainer;
  engine::Ref<engine::SceneObject> FailedUI;
  float targetTime = 0;
  engine::Ref<engine::Label> CountdownText;
  bool isCountingDown = true;
  engine::Ref<engine::SceneObject> TimerUI;

  void onStart() override;
  void onFrame() override;
  void ActivateCurrentLevel();
  // The Continue button of the success panel.
  void OnLevelCompleted();
  void RewardPlayer();
  int CalculateReward(int level) const { return progress().reward(level); }
  // An attempt ends one way only: once either panel is on, the other outcome no longer shows.
  bool attemptFailed() const;
  bool attemptSucceeded() const;

  // The success step of a level's goal zone: the success panel on, its reward text, the reached count raised.
  // The last level hides Continue, which pays every other level, so its reward is paid as its panel first
  // appears. False, with nothing changed, once the attempt has failed.
  bool reportSuccess(const engine::Ref<engine::SceneObject>& panel, engine::Label* rewardText);

 protected:
  virtual const MissionProgress& progress() const = 0;
  virtual const char* modeKey() const = 0;
  // What the manager does besides stopping its countdown when its mode is off.
  virtual void onModeOff() {}
  // The time limit of a level object, from its first goal zone; false (with an error line) when it has none.
  virtual bool levelTimeLimit(engine::SceneObject& level, float& seconds) = 0;

  // The Continue and level methods that scene buttons call.
  template <class M>
  static void reflectMethods(engine::ClassBuilder<M>& c);
};

template <class M>
void MissionManager::reflectMethods(engine::ClassBuilder<M>& c) {
  c.method("OnLevelCompleted", &MissionManager::OnLevelCompleted)
      .method("ActivateCurrentLevel", &MissionManager::ActivateCurrentLevel)
      .method("RewardPlayer", &MissionManager::RewardPlayer);
}

}  // namespace game
