/*
 * Reads the stored vehicle's paint into fields once at start and writes them to a copy of Mat.
 * ApplyColorAndProperties works from the fields as they stand and does not reload the paint.
 */
#include "game/paint/set_color.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/paint/paint_keys.h"

namespace game {

void SetColor::reflect(engine::ClassBuilder<SetColor>& c) {
  c.field("Paint", &SetColor::Paint)
      .field("Mat", &SetColor::Mat)
      .field("Smoothness", &SetColor::Smoothness)
      .field("Metallic", &SetColor::Metallic)
      .field("R", &SetColor::R)
      .field("G", &SetColor::G)
      .field("B", &SetColor::B)
      .field("CarSelected", &SetColor::CarSelected)
      .method("ApplyColorAndProperties", &SetColor::ApplyColorAndProperties);
}

void SetColor::onStart() {
  CarSelected = storedVehicleIndex(prefs());
  // A vehicle with no stored metallic reads 0.5 here, where loadPaint's own default is 0.
  StoredPaint p = loadPaint(prefs(), CarSelected, 0.5f);
  R = p.red;
  G = p.green;
  B = p.blue;
  Smoothness = p.smoothness;
  Metallic = p.metallic;
  Paint = p.color();
  ApplyColorAndProperties();
}

void SetColor::ApplyColorAndProperties() {
  if (!Mat) return;
  // Copying keeps these values off Mat itself. Each call starts from Mat again and replaces the
  // earlier copy.
  copy_ = engine::Material::copyOf(*Mat);
  copy_->setMainColor(Paint);
  copy_->setFloat(kPaintSmoothness, Smoothness);
  copy_->setFloat(kPaintMetallic, Metallic);
}

}  // namespace game
