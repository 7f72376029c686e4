#include "game/driving/wheel_brake_script.h"

#include <cmath>

#include "engine/reflection.h"

namespace game {

void WheelBrakeScript::onFrame() {
  engine::SceneObject* w = wheel.get();
  if (!w) return;
  object().setPosition(w->position());
  // The yaw comes from the wheel's axle, which its spin does not move: the heading of the Euler angles jumps
  // by half a turn once the spin passes a quarter turn, and the brake part would flip with it.
  engine::Vec3 axle = w->right();
  float yaw = std::atan2(-axle.z, axle.x) * engine::kRadToDeg;
  object().setRotation(engine::Quat::euler({0, yaw, 0}));
}

void WheelBrakeScript::reflect(engine::ClassBuilder<WheelBrakeScript>& c) {
  c.field("wheel", &WheelBrakeScript::wheel);
}

// Late in the frame, so that it takes the place the camera has after this frame's camera work.
void FollowTargetPosition::onLateFrame() {
  if (engine::SceneObject* cam = MainCamera.get()) object().setPosition(cam->position());
}

void FollowTargetPosition::reflect(engine::ClassBuilder<FollowTargetPosition>& c) {
  c.field("MainCamera", &FollowTargetPosition::MainCamera);
}

}  // namespace game
