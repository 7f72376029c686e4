#include "game/garage/showroom_motion.h"

#include "engine/input.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

void CarContainerAnimation::reflect(engine::ClassBuilder<CarContainerAnimation>& c) {
  c.field("RotationIntensity", &CarContainerAnimation::RotationIntensity);
}

void CarContainerAnimation::onFrame() {
  object().rotateLocal({0, RotationIntensity, 0});
}

void CarController::reflect(engine::ClassBuilder<CarController>& c) {
  c.field("CarMaxSpeed", &CarController::CarMaxSpeed)
      .field("CarTorque", &CarController::CarTorque)
      .field("CarBrakeTorque", &CarController::CarBrakeTorque)
      .field("TuningSpeed", &CarController::TuningSpeed)
      .field("TuningTorque", &CarController::TuningTorque)
      .field("TuningBrake", &CarController::TuningBrake);
}

void CarController::onFrame() {
  const engine::Input& input = world().input();
  float step = TuningSpeed + CarMaxSpeed;
  float turn = TuningBrake + CarBrakeTorque;
  if (input.key(engine::Key::W)) object().translateLocal({0, 0, -step});
  if (input.key(engine::Key::S)) object().translateLocal({0, 0, step});
  if (input.key(engine::Key::A)) object().rotateLocal({0, -turn, 0});
  if (input.key(engine::Key::D)) object().rotateLocal({0, turn, 0});
}

}  // namespace game
