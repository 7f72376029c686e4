#pragma once
// Objects that follow another one each frame: a brake part that takes its wheel's place and steering yaw but
// not its spin, and an object that stays where the main camera is without turning with it.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class WheelBrakeScript : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> wheel;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<WheelBrakeScript>& c);
};

class FollowTargetPosition : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> MainCamera;

  void onLateFrame() override;
  static void reflect(engine::ClassBuilder<FollowTargetPosition>& c);
};

}  // namespace game
