/*
 * Paints the driven vehicle once at start from the stored paint. UploadColor turns the stored
 * vehicle index into a colour through loadPaint, then recolours the renderer slots whose material
 * carries materialName, and logs the result.
 */
#include "game/paint/body_color_assigner.h"

#include "engine/log.h"
#include "engine/reflection.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/paint/paint_keys.h"

namespace game {

void BodyColorAssigner::reflect(engine::ClassBuilder<BodyColorAssigner>& c) {
  c.field("renderers", &BodyColorAssigner::renderers)
      .field("materialName", &BodyColorAssigner::materialName)
      .field("paintColor", &BodyColorAssigner::paintColor)
      .field("R", &BodyColorAssigner::R)
      .field("G", &BodyColorAssigner::G)
      .field("B", &BodyColorAssigner::B)
      .method("UploadColor", &BodyColorAssigner::UploadColor);
}

void BodyColorAssigner::UploadColor() {
  StoredPaint stored = loadPaint(prefs(), storedVehicleIndex(prefs()));
  R = stored.red;
  G = stored.green;
  B = stored.blue;
  paintColor = stored.color();
  size_t painted = 0;
  for (auto& ref : renderers) {
    engine::MeshRenderer* r = ref.get();
    if (!r) continue;
    // The name must match exactly, case included. The count is of slots, so one material used in
    // two slots adds 2.
    for (auto& m : r->materials)
      if (m && m->name() == materialName) {
        m->setMainColor(paintColor);
        ++painted;
      }
  }
  log().info(appliedColorLine(paintColor, painted, materialName));
}

}  // namespace game
