#pragma once
// A map marker that faces the map camera late in each frame, either turning to look at it or taking its
// forward direction, while each locked axis keeps the angle the marker had when it was loaded.
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

class SpriteBillboard : public engine::Behaviour {
 public:
  enum class BillboardType { LookAtCamera = 0, CameraForward = 1 };

  BillboardType billboardType = BillboardType::LookAtCamera;
  bool LockX = false, LockY = false, LockZ = false;
  engine::Ref<engine::Camera> MapCamera;
  // Euler angles in degrees, each 0 to 360, recorded when the marker is loaded.
  engine::Vec3 originalRotation;

  void onCreate() override;
  void onLateFrame() override;
  static void reflect(engine::ClassBuilder<SpriteBillboard>& c);
};

}  // namespace game
