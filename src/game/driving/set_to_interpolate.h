#pragma once
// Turns on the smoothing between physics steps of one rigid body some seconds after the map starts, once
// the vehicle has settled where it was placed.
#include "engine/behaviour.h"
#include "engine/physics.h"
#include "engine/reflection_fwd.h"

namespace game {

class SetToInterpolate : public engine::Behaviour {
 public:
  engine::Ref<engine::RigidBody> TargetBody;
  int delay = 5;

  void onStart() override;
  void SetInterpolate();
  static void reflect(engine::ClassBuilder<SetToInterpolate>& c);
};

}  // namespace game
