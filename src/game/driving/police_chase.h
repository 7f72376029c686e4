#pragma once
// The timed police chase of a driving map: PoliceChase switches the chase on when the map starts and offers
// the buttons of its end panels, CountdownTimer counts down the time the player must survive and shows the
// win panel, and PoliceTrigger ends the chase when the player's vehicle is caught.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class PoliceChase : public engine::Behaviour {
 public:
  // Copies of "ChaseMode" (the editor value is the default for an absent key) and of "Money" (absent reads
  // 0).
  int ChaseMode = 0;
  engine::Ref<engine::SceneObject> ChaseAssets;
  engine::Ref<engine::SceneObject> PoliceContainer;
  engine::Ref<engine::SceneObject> TimerObj;
  int Money = 0;

  // The chase reward, added to the stored balance.
  static constexpr int kReward = 5000;

  void onStart() override;
  void Retry();
  // Pays the reward once per visit and leaves for the menu.
  void Continue();
  void Quit();
  static void reflect(engine::ClassBuilder<PoliceChase>& c);

 private:
  // Leaving the chase ends the retry's chase mode, so that later visits follow their own scene's setting.
  void leaveChase();
  bool rewardPaid_ = false;
};

class CountdownTimer : public engine::Behaviour {
 public:
  // Seconds of game time left.
  float targetTime = 90;
  engine::Ref<engine::Label> CountdownText;
  engine::Ref<engine::SceneObject> WinUI;
  engine::Ref<engine::SceneObject> ChaseAssets;
  // Kept for the scene files only.
  engine::Ref<engine::SceneObject> TextPanel;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<CountdownTimer>& c);

 private:
  void timerEnded();
};

class PoliceTrigger : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> FailedUI;
  // The object of the chase countdown; once it is gone the chase is over and a catch no longer counts.
  engine::Ref<engine::SceneObject> Timer;

  void onVolumeEnter(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<PoliceTrigger>& c);
};

}  // namespace game
