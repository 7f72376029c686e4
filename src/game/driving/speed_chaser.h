#pragma once
// The speed gate: a trigger volume that pays 1000 once per visit to a player passing at 250 km/h or more and
// otherwise tells the player the minimum speed.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class SpeedChaser : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> FasterUI;
  engine::Ref<engine::Label> Text;

  static constexpr float kMinimumKmh = 250;
  static constexpr int kReward = 1000;

  void onVolumeEnter(engine::Collider& other) override;
  // Pays the reward and switches the gate off.
  void AddMoney();
  static void reflect(engine::ClassBuilder<SpeedChaser>& c);
};

}  // namespace game
