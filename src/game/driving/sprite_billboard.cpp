/*
 * Turns a marker by the map camera after recording its starting angles, and teaches the field
 * loader to read the marker's mode. Loading picks the mode, onCreate records the angles, and
 * onLateFrame turns the marker and then puts the locked angles back.
 */
#include "game/driving/sprite_billboard.h"

#include "engine/reflection.h"

namespace engine {
// Written by name ("LookAtCamera", "CameraForward") or by number; another number is kept and turns nothing.
template <>
struct FieldTraits<game::SpriteBillboard::BillboardType> {
  // The specialization has to be declared before reflect registers billboardType, or the general
  // template would be picked for it.
  static void load(game::SpriteBillboard::BillboardType& v, const nlohmann::json& j, LoadContext& ctx);
  static void remap(game::SpriteBillboard::BillboardType&, const Remap&) {}
};

void FieldTraits<game::SpriteBillboard::BillboardType>::load(game::SpriteBillboard::BillboardType& v,
                                                             const nlohmann::json& j, LoadContext& ctx) {
  using T = game::SpriteBillboard::BillboardType;
  if (j.is_string()) {
    if (j == "LookAtCamera") {
      v = T::LookAtCamera;
    } else if (j == "CameraForward") {
      v = T::CameraForward;
    } else {
      // An unknown name fails the load, unlike an unknown number.
      throw LoadError("expected \"LookAtCamera\" or \"CameraForward\", not " + j.dump());
    }
    return;
  }
  int n = 0;
  FieldTraits<int>::load(n, j, ctx);
  // Cast without a range check: 7 is stored as it is and reaches the default branch in
  // onLateFrame.
  v = static_cast<T>(n);
}

}  // namespace engine

namespace game {

void SpriteBillboard::onCreate() {
  originalRotation = object().eulerAngles();
}

void SpriteBillboard::onLateFrame() {
  engine::Camera* cam = MapCamera.get();
  if (!cam) return;
  switch (billboardType) {
    case BillboardType::LookAtCamera:
      object().lookAt(cam->object().position());
      break;
    case BillboardType::CameraForward:
      object().setForward(cam->object().forward());
      break;
    default:
      break;
  }
  // Read after the turn, so free axes keep the new angle and locked ones get the recorded one.
  // With X locked, a recorded (90, 0, 0) and a turn to (30, 120, 0) give (90, 120, 0). The locks
  // apply even when the mode turned nothing, but not without a camera.
  engine::Vec3 e = object().eulerAngles();
  if (LockX) e.x = originalRotation.x;
  if (LockY) e.y = originalRotation.y;
  if (LockZ) e.z = originalRotation.z;
  object().setEulerAngles(e);
}

void SpriteBillboard::reflect(engine::ClassBuilder<SpriteBillboard>& c) {
  c.field("billboardType", &SpriteBillboard::billboardType)
      .field("LockX", &SpriteBillboard::LockX)
      .field("LockY", &SpriteBillboard::LockY)
      .field("LockZ", &SpriteBillboard::LockZ)
      .field("MapCamera", &SpriteBillboard::MapCamera)
      .field("originalRotation", &SpriteBillboard::originalRotation);
}

}  // namespace game
