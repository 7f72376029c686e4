#include "game/garage/showroom_cameras.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "engine/world.h"

namespace game {

void BilboardRender::onFrame() {
  if (engine::Camera* main = engine::Camera::primary(world()))
    object().setRotation(main->object().rotation());
}

void CameraController::reflect(engine::ClassBuilder<CameraController>& c) {
  c.field("Target", &CameraController::Target).field("FollowIntensity", &CameraController::FollowIntensity);
}

void CameraController::onFrame() {
  Target = world().findWithTag("Player");
  if (!Target) return;
  float t = std::clamp(FollowIntensity * time().deltaTime(), 0.0f, 1.0f);
  object().setPosition(engine::Vec3::lerp(object().position(), Target->position(), t));
  object().setRotation(
      engine::Quat::slerp(object().rotation(), engine::Quat::lookRotation({0, 0, 1}, {0, 1, 0}), t));
}

void CameraZoom::reflect(engine::ClassBuilder<CameraZoom>& c) {
  c.field("FOW", &CameraZoom::FOW);
}

void CameraZoom::onStart() {
  Cam = component<engine::Camera>();
}

void CameraZoom::onFrame() {
  FOW = world().input().key(engine::Key::Z) ? 30.0f : 45.0f;
  if (!Cam) return;
  float t = std::clamp(time().deltaTime() * 3, 0.0f, 1.0f);
  Cam->fieldOfView += (FOW - Cam->fieldOfView) * t;
}

void LookTarget::reflect(engine::ClassBuilder<LookTarget>& c) {
  c.field("Target", &LookTarget::Target).field("SmoothTime", &LookTarget::SmoothTime);
}

void LookTarget::onFixedStep() {
  if (!Target) return;
  engine::Vec3 toward = Target->position() - object().position();
  if (toward.length() <= 0) return;
  engine::Quat aim = engine::Quat::lookRotation(toward, {0, 1, 0});
  float t = std::clamp(SmoothTime * time().fixedDeltaTime(), 0.0f, 1.0f);
  object().setRotation(engine::Quat::slerp(object().rotation(), aim, t));
}

}  // namespace game
