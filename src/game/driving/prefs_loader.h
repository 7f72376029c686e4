#pragma once
// Switches a map's race, post-processing, police and reflection objects by their stored keys when the map
// starts; its buttons leave for the menu, one of them paying the race reward first.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class PrefsLoader : public engine::Behaviour {
 public:
  // Copies of the keys, read when the component starts. PoliceChase is kept for the scene files only.
  int PostProccessing = 0;
  int Police = 0;
  int PoliceChase = 0;
  int Race = 0;
  int Difficulty = 0;
  int Money = 0;
  int Reflection = 0;
  // TimerObj and ChaseAssets are kept for the scene files only.
  engine::Ref<engine::SceneObject> TimerObj;
  engine::Ref<engine::SceneObject> ChaseAssets;
  engine::Ref<engine::SceneObject> PoliceContainer;
  engine::Ref<engine::SceneObject> PostProccessingObject;
  engine::Ref<engine::SceneObject> RaceAssets;
  engine::Ref<engine::SceneObject> RaceManager;
  engine::Ref<engine::SceneObject> ReflectionProbe;

  void onStart() override;
  void LeaveScene();
  // 1000, 2500 or 5000 by difficulty, added to the stored balance, once per visit; any other difficulty pays
  // nothing.
  void GetReward();
  static void reflect(engine::ClassBuilder<PrefsLoader>& c);

 private:
  bool rewardPaid_ = false;
};

}  // namespace game
