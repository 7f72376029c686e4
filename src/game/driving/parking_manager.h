#pragma once
// Runs the parking missions of a map: switches on the object of the current level (a direct child of
// LevelsContainer named by the level's number), counts its time down on the countdown label, shows the
// failure panel when the time is up, and on Continue pays the reward and moves to the next level.
#include "engine/reflection.h"
#include "engine/ui.h"

namespace game {

class ParkingManager : public engine::Behaviour {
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
  int CalculateReward(int level) const;
  // An attempt ends one way only: once either panel is on, the other outcome no longer shows.
  bool attemptFailed() const;
  bool attemptSucceeded() const;
  static void reflect(engine::ClassBuilder<ParkingManager>& c);
};

}  // namespace game
