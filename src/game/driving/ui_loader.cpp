/*
 * Lists the four scene references by name for the scene files; there is no behaviour here.
 */
#include "game/driving/ui_loader.h"

#include "engine/reflection.h"

namespace game {

void UIloader::reflect(engine::ClassBuilder<UIloader>& c) {
  c.field("BikeCanvas", &UIloader::BikeCanvas)
      .field("BikeCamera", &UIloader::BikeCamera)
      .field("CarCanvas", &UIloader::CarCanvas)
      .field("CarCamera", &UIloader::CarCamera);
}

}  // namespace game
