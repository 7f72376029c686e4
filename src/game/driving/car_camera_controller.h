#pragma once
// The camera that follows the player's vehicle (the object tagged "Player"): a third-person view at a fixed
// world-axis offset that one finger orbits, or a first-person view that eases to the vehicle's hood camera
// point. The field of view widens with speed. When the followed vehicle is switched off or goes (the next
// parking level brings its own), the camera looks for the player's vehicle again.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

class CarCameraController : public engine::Behaviour {
 public:
  float smoothSpeed = 0.125f;
  engine::Vec3 offset{0, 5, -10};
  float baseFOV = 60;
  // Degrees per metre per second.
  float speedFOVMultiplier = 0.2f;
  engine::Ref<engine::SceneObject> fpsPosition;
  bool isFirstPerson = false;
  float orbitSpeed = 100;
  // Pitch (x, -20 to 80) and yaw (y), degrees.
  engine::Vec3 orbitAngles;
  engine::Ref<engine::SceneObject> carTransform;
  engine::Ref<engine::Camera> cam;

  void onStart() override;
  void onFrame() override;
  void FindCar();
  void ToggleView();
  static void reflect(engine::ClassBuilder<CarCameraController>& c);
};

// Switches between a motorcycle's separate first-person and third-person camera rigs.
class SetBikeCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> BikeTPPcamera;
  engine::Ref<engine::SceneObject> BikeFPPcamera;

  void FPPmode();
  void TPPmode();
  static void reflect(engine::ClassBuilder<SetBikeCamera>& c);
};

}  // namespace game
