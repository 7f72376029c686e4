#pragma once
// Small camera behaviours of the showroom: a billboard that faces the main camera, a camera that glides to
// the vehicle tagged "Player", a zoom held on the Z key, and a smooth look at a target on the physics step.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

class BilboardRender : public engine::Behaviour {
 public:
  void onFrame() override;
  static void reflect(engine::ClassBuilder<BilboardRender>&) {}
};

class CameraController : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Target;
  float FollowIntensity = 3;

  // A frame without a "Player" object leaves the camera where it is.
  void onFrame() override;
  static void reflect(engine::ClassBuilder<CameraController>& c);
};

class CameraZoom : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> Cam;
  float FOW = 45;

  void onStart() override;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<CameraZoom>& c);
};

class LookTarget : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Target;
  float SmoothTime = 3;

  void onFixedStep() override;
  static void reflect(engine::ClassBuilder<LookTarget>& c);
};

}  // namespace game
