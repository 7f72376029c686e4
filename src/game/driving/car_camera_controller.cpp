/*
 * Places the camera anew each frame from wherever the player's vehicle is drawn. Each frame first
 * makes sure there is a live vehicle, then sets the field of view from its speed, then takes
 * either the first-person or the orbiting branch. FindCar fills the vehicle and hood references
 * that both branches depend on, and ToggleView flips the flag that chooses between them. The
 * motorcycle class at the end is separate and merely swaps two camera objects.
 */
#include "game/driving/car_camera_controller.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/vehicle_changer.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

void CarCameraController::onStart() {
  cam = component<engine::Camera>();
  FindCar();
}

// When no tagged object is found the old references stay, which is why onFrame clears them before
// calling this. A vehicle without a hood point still gets followed.
void CarCameraController::FindCar() {
  engine::SceneObject* car = world().findWithTag("Player");
  if (!car) return;
  carTransform = car;
  auto* hood = car->componentInChildren<engine::HoodCameraPoint>();
  fpsPosition = hood ? &hood->object() : nullptr;
}

void CarCameraController::ToggleView() {
  isFirstPerson = !isFirstPerson;
  // Each toggle drops the orbit, so the third-person view comes back at the plain offset.
  orbitAngles = {};
}

void CarCameraController::onFrame() {
  // Searched again every frame while there is none: the vehicle may be placed after the camera starts.
  if (!carTransform || !carTransform->activeInHierarchy()) {
    carTransform = nullptr;
    fpsPosition = nullptr;
    FindCar();
  }
  engine::SceneObject* car = carTransform.get();
  if (!car) return;

  if (cam) {
    auto* body = car->component<engine::RigidBody>();
    float speed = body ? body->velocity.length() : 0.0f;
    // With the defaults, 30 metres per second gives 60 + 30 * 0.2 = 66 degrees. A vehicle without
    // a rigid body counts as standing still.
    cam->fieldOfView = baseFOV + speed * speedFOVMultiplier;
  }

  if (isFirstPerson) {
    // Without a hood camera point the camera stays where it is.
    if (engine::SceneObject* anchor = fpsPosition.get())
      object().setPosition(engine::Vec3::lerp(object().position(), engine::drawPlacement(*anchor).position,
                                              std::clamp(smoothSpeed, 0.0f, 1.0f)));
    return;
  }

  const engine::Input& input = world().input();
  // Exactly one finger orbits; a second finger on the screen stops it.
  if (input.touchCount() == 1 && input.touch(0).moved) {
    engine::Vec2 d = input.touch(0).deltaPosition;
    float t = time().deltaTime();
    orbitAngles.y += d.x * orbitSpeed * t;
    // At orbitSpeed 100, a 5 unit drag in a 0.02 second frame turns the view by 10 degrees. Pitch
    // is clamped to keep the camera from swinging over the top or far below the car, while yaw
    // runs on freely.
    orbitAngles.x = std::clamp(orbitAngles.x - d.y * orbitSpeed * t, -20.0f, 80.0f);
  }
  engine::Quat r = engine::Quat::euler({orbitAngles.x, orbitAngles.y, 0});
  // Where the car is drawn, not where the last physics step left it, or a smoothly drawn car shakes in view.
  engine::Vec3 target = engine::drawPlacement(*car).position;
  // The offset is turned by the orbit angles only, not by the car's heading: a yaw of 180 turns
  // the default (0, 5, -10) into (0, 5, 10), whichever way the car points.
  object().setPosition(target + r * offset);
  object().lookAt(target);
}

void CarCameraController::reflect(engine::ClassBuilder<CarCameraController>& c) {
  c.field("smoothSpeed", &CarCameraController::smoothSpeed)
      .field("offset", &CarCameraController::offset)
      .field("baseFOV", &CarCameraController::baseFOV)
      .field("speedFOVMultiplier", &CarCameraController::speedFOVMultiplier)
      .field("isFirstPerson", &CarCameraController::isFirstPerson)
      .field("orbitSpeed", &CarCameraController::orbitSpeed)
      .field("orbitAngles", &CarCameraController::orbitAngles)
      .method("ToggleView", &CarCameraController::ToggleView)
      .method("FindCar", &CarCameraController::FindCar)
      .startOrder(100);
}

// Each mode sets both rigs, so the result does not depend on which one was on before.
void SetBikeCamera::FPPmode() {
  switchObject(BikeFPPcamera, true);
  switchObject(BikeTPPcamera, false);
}

void SetBikeCamera::TPPmode() {
  switchObject(BikeFPPcamera, false);
  switchObject(BikeTPPcamera, true);
}

void SetBikeCamera::reflect(engine::ClassBuilder<SetBikeCamera>& c) {
  c.field("BikeTPPcamera", &SetBikeCamera::BikeTPPcamera)
      .field("BikeFPPcamera", &SetBikeCamera::BikeFPPcamera)
      .method("FPPmode", &SetBikeCamera::FPPmode)
      .method("TPPmode", &SetBikeCamera::TPPmode);
}

}  // namespace game
