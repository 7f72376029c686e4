/*
 * Chooses the pointer image by whether the pointer is over this object's colliders, or by the
 * interface's enter and exit calls. Each frame builds a ray from the camera through the pointer
 * and tests it against the collider bounds; the image changes when the answer does.
 */
#include "game/garage/cursor_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/world.h"

namespace game {

namespace {

// Whether the ray from origin along dir meets the box, by the slab test.
bool rayHitsBox(engine::Vec3 origin, engine::Vec3 dir, engine::Vec3 lo, engine::Vec3 hi) {
  // Starting near at 0 rejects boxes behind the origin. Looking along z from 0, a box from 5 to 7
  // gives near 5 and far 7, a hit; one from -7 to -5 gives far -5, a miss.
  float near = 0, far = std::numeric_limits<float>::max();
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  const float a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-8f) {
      // A ray parallel to this pair of faces has no crossing to divide for; it misses if it starts
      // outside them, otherwise this axis sets no limit.
      if (o[i] < a[i] || o[i] > b[i]) return false;
      continue;
    }
    float t1 = (a[i] - o[i]) / d[i], t2 = (b[i] - o[i]) / d[i];
    near = std::max(near, std::min(t1, t2));
    far = std::min(far, std::max(t1, t2));
    if (near > far) return false;
  }
  return true;
}

}  // namespace

void CursorScript::reflect(engine::ClassBuilder<CursorScript>& c) {
  c.field("Default", &CursorScript::Default)
      .field("Over", &CursorScript::Over)
      .field("OverUI", &CursorScript::OverUI)
      .method("OnUIEnter", &CursorScript::OnUIEnter)
      .method("OnUIExit", &CursorScript::OnUIExit);
}

void CursorScript::onStart() {
  show(Default);
}

void CursorScript::onFrame() {
  bool over = pointerOver();
  // Acting on changes alone leaves an image set by OnUIEnter in place until the pointer crosses
  // the object's edge or OnUIExit runs.
  if (over == over_) return;
  over_ = over;
  show(over ? Over : Default);
}

void CursorScript::OnUIEnter() {
  show(OverUI);
}

void CursorScript::OnUIExit() {
  show(Default);
}

bool CursorScript::pointerOver() const {
  engine::Camera* camera = engine::Camera::primary(world());
  engine::Vec2 view = world().render().viewSize;
  if (!camera || view.x <= 0 || view.y <= 0) return false;
  // The pointer's ray through the camera's picture: x right, y up, at a distance of 1 in front.
  engine::Vec2 p = world().input().pointerPosition();
  // Half the vertical view angle, turned into radians: 60 degrees gives tan 30, about 0.577.
  float halfHeight = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  float halfWidth = halfHeight * view.x / view.y;
  // In an 800 by 600 view, pointer (400, 300) gives (0, 0, 1), and (0, 0) gives the top left
  // corner, as pointer y grows downward.
  engine::Vec3 local{(p.x / view.x * 2 - 1) * halfWidth, (1 - p.y / view.y * 2) * halfHeight, 1};
  const engine::SceneObject& eye = camera->object();
  engine::Vec3 dir = (eye.rotation() * local).normalized();
  for (engine::Collider* c : object().componentsInChildren<engine::Collider>()) {
    // The search also returns colliders of child objects, which do not count here.
    if (&c->object() != &object()) continue;
    engine::Vec3 lo, hi;
    c->bounds(lo, hi);
    if (rayHitsBox(eye.position(), dir, lo, hi)) return true;
  }
  return false;
}

void CursorScript::show(const std::shared_ptr<const engine::Sprite>& image) {
  world().render().cursor = image;
}

}  // namespace game
