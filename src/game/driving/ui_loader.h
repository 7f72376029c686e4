#pragma once
// Holders kept for the scene files: the bike and car dashboards and cameras of a map, and an empty vehicle
// type marker. Neither does anything.
#include "engine/reflection.h"

namespace game {

class UIloader : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> BikeCanvas;
  engine::Ref<engine::SceneObject> BikeCamera;
  engine::Ref<engine::SceneObject> CarCanvas;
  engine::Ref<engine::SceneObject> CarCamera;

  static void reflect(engine::ClassBuilder<UIloader>& c) {
    c.field("BikeCanvas", &UIloader::BikeCanvas)
        .field("BikeCamera", &UIloader::BikeCamera)
        .field("CarCanvas", &UIloader::CarCanvas)
        .field("CarCamera", &UIloader::CarCamera);
  }
};

class VehicleTypeLoader : public engine::Component {};

}  // namespace game
