/*
 * Each frame turns a drag into orbit angles, the angles into an offset from the target, and then
 * moves the camera part of the way there. The order matters: the drag must be read before the
 * rotation uses inputDelta, and the offset must be current before the camera follows.
 */
#include "game/garage/menu_camera_controller.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "engine/world.h"

namespace game {

void MenuCameraController::reflect(engine::ClassBuilder<MenuCameraController>& c) {
  c.field("targetTag", &MenuCameraController::targetTag)
      .field("rotationSpeed", &MenuCameraController::rotationSpeed)
      .field("distance", &MenuCameraController::distance)
      .field("height", &MenuCameraController::height)
      .field("target", &MenuCameraController::target)
      .field("rotationX", &MenuCameraController::rotationX)
      .field("rotationY", &MenuCameraController::rotationY)
      .method("FindNewTarget", &MenuCameraController::FindNewTarget)
      .method("RotateCamera", &MenuCameraController::RotateCamera)
      .method("SmoothFollowTarget", &MenuCameraController::SmoothFollowTarget);
}

void MenuCameraController::onStart() {
  FindNewTarget();
  offset = {0, height, -distance};
}

void MenuCameraController::onFrame() {
  readDrag();
  // If no active candidate exists, the old target is kept, even a hidden one, and the camera goes
  // on following it.
  if (!target || !target->activeInHierarchy()) FindNewTarget();
  if (!target) return;
  RotateCamera();
  SmoothFollowTarget();
}

void MenuCameraController::OnLook(LookPhase phase, engine::Vec2 value) {
  if (phase == LookPhase::Started || phase == LookPhase::Performed)
    inputDelta = value;
  else if (phase == LookPhase::Cancelled)
    inputDelta = {0, 0};
}

void MenuCameraController::FindNewTarget() {
  for (engine::SceneObject* candidate : world().findAllWithTag(targetTag)) {
    if (!candidate->activeSelf()) continue;
    target = candidate;
    rotationX = 0;
    rotationY = 0;
    return;
  }
}

void MenuCameraController::RotateCamera() {
  float dt = time().deltaTime();
  rotationX += inputDelta.x * rotationSpeed * dt;
  // The pitch stays between -30 and 60 degrees, while the yaw is free to go round. A movement of
  // 10 pixels at speed 5 over 0.02 seconds turns by 1 degree.
  rotationY = std::clamp(rotationY - inputDelta.y * rotationSpeed * dt, -30.0f, 60.0f);
  offset = engine::Quat::euler({rotationY, rotationX, 0}) * engine::Vec3{0, height, -distance};
}

void MenuCameraController::SmoothFollowTarget() {
  if (!target) return;
  // The share of the remaining way covered this frame: 0.02 seconds at speed 5 gives 0.1. The
  // upper limit of 1 keeps a long frame from overshooting.
  float t = std::clamp(time().deltaTime() * rotationSpeed, 0.0f, 1.0f);
  engine::Vec3 here = object().position();
  engine::Vec3 aim = target->position();
  object().setPosition(here + (aim + offset - here) * t);
  object().lookAt(aim, {0, 1, 0});
}

void MenuCameraController::readDrag() {
  const engine::Input& input = world().input();
  bool held = input.mouseButton(0) || input.touchCount() == 1;
  if (!held) pressOnUi_ = false;
  // Tested only while no drag is running, so a drag begun outside the interface may pass over it
  // and continue.
  if (held && !dragging_ && input.pointerOverUi()) pressOnUi_ = true;
  if (held && !pressOnUi_) {
    engine::Vec2 delta = input.touchCount() == 1 ? input.touch(0).deltaPosition : input.pointerDelta();
    // Screen y grows downwards; a drag upwards is a positive look.
    OnLook(dragging_ ? LookPhase::Performed : LookPhase::Started, {delta.x, -delta.y});
    dragging_ = true;
  } else if (dragging_) {
    OnLook(LookPhase::Cancelled, {});
    dragging_ = false;
  }
}

}  // namespace game
