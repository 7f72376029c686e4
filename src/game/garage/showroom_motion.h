#pragma once
// Showroom movers: a turntable that turns its object a fixed step every frame, and a keyboard mover for the
// shown vehicle (W and S along its forward axis, A and D about its vertical axis, per frame).
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class CarContainerAnimation : public engine::Behaviour {
 public:
  // Degrees per frame, so the turntable turns faster at higher frame rates.
  float RotationIntensity = 0.5f;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<CarContainerAnimation>& c);
};

class CarController : public engine::Behaviour {
 public:
  float CarMaxSpeed = 0.1f;
  float CarTorque = 0.1f;
  float CarBrakeTorque = 0.1f;
  float TuningSpeed = 0;
  float TuningTorque = 0;
  float TuningBrake = 0;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<CarController>& c);
};

}  // namespace game
