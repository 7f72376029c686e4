#pragma once
// Holders kept for the scene files: the bike and car dashboards and cameras of a map, and an empty vehicle
// type marker. Neither does anything.
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace game {

class UIloader : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> BikeCanvas;
  engine::Ref<engine::SceneObject> BikeCamera;
  engine::Ref<engine::SceneObject> CarCanvas;
  engine::Ref<engine::SceneObject> CarCamera;

  static void reflect(engine::ClassBuilder<UIloader>& c);
};

class VehicleTypeLoader : public engine::Component {};

}  // namespace game
