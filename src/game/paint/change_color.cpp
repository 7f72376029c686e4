/*
 * Mixes a separate paint for the kit editor and keeps it in preferences. The setters change only
 * fields; onFrame then puts them on the stored vehicle's material and writes the colour, while
 * ConfirmColor also writes smoothness and metallic. LoadColor runs the other way, from preferences
 * to fields. selectedMaterial gates these paths, so a vehicle without an entry in Mat is neither
 * shown nor stored.
 */
#include "game/paint/change_color.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/paint/paint_keys.h"

namespace game {

void ChangeColor::reflect(engine::ClassBuilder<ChangeColor>& c) {
  c.field("Paint", &ChangeColor::Paint)
      .field("Mat", &ChangeColor::Mat)
      .field("R", &ChangeColor::R)
      .field("G", &ChangeColor::G)
      .field("B", &ChangeColor::B)
      .field("Smoothness", &ChangeColor::Smoothness)
      .field("Metallic", &ChangeColor::Metallic)
      .field("CarSelectorScript", &ChangeColor::CarSelectorScript)
      .field("Car", &ChangeColor::Car)
      .field("PreviousCarSelected", &ChangeColor::PreviousCarSelected)
      .field("CarSelected", &ChangeColor::CarSelected)
      .method("SetR", &ChangeColor::SetR)
      .method("SetG", &ChangeColor::SetG)
      .method("SetB", &ChangeColor::SetB)
      .method("SetGloss", &ChangeColor::SetGloss)
      .method("SetMetal", &ChangeColor::SetMetal)
      .method("ConfirmColor", &ChangeColor::ConfirmColor)
      .method("LoadColor", &ChangeColor::LoadColor);
}

std::string ChangeColor::keyOf(const engine::Material& m, std::string_view suffix) {
  return m.text() + std::string(suffix);
}

void ChangeColor::onStart() {
  if (!CarSelectorScript) CarSelectorScript = component<CarSelector>();
  if (CarSelectorScript) {
    int stored = storedVehicleIndex(prefs());
    // The selector checks the index before it subscripts its own list; when it refuses, Car keeps
    // its value.
    if (CarSelectorScript->inCatalogue(stored))
      Car = CarSelectorScript->car[static_cast<size_t>(stored)].name;
  }
  // Loads for CarSelected as it stands, 0 by default. With index 3 stored, the first frame sees 3
  // differ from 0 and loads again.
  LoadColor();
}

void ChangeColor::onFrame() {
  CarSelected = storedVehicleIndex(prefs());
  // The reload must come before the writes below, or the previous vehicle's colour would be stored
  // under the new material's keys.
  if (CarSelected != PreviousCarSelected) {
    PreviousCarSelected = CarSelected;
    LoadColor();
  }
  Paint = {R, G, B, 1};
  engine::Material* m = selectedMaterial();
  if (!m) return;
  m->setMainColor(Paint);
  prefs().setFloat(keyOf(*m, kRedKey), R);
  prefs().setFloat(keyOf(*m, kGreenKey), G);
  prefs().setFloat(keyOf(*m, kBlueKey), B);
  showOn(*m);
}

void ChangeColor::ConfirmColor() {
  engine::Material* m = selectedMaterial();
  if (!m) return;
  showOn(*m);
  prefs().setFloat(keyOf(*m, kRedKey), R);
  prefs().setFloat(keyOf(*m, kGreenKey), G);
  prefs().setFloat(keyOf(*m, kBlueKey), B);
  prefs().setFloat(keyOf(*m, kSmoothKey), Smoothness);
  prefs().setFloat(keyOf(*m, kMetalKey), Metallic);
}

// Missing keys read as black, smoothness 0.95 and metallic 0. Without a material the fields keep
// their values.
void ChangeColor::LoadColor() {
  engine::Material* m = selectedMaterial();
  if (!m) return;
  R = prefs().getFloat(keyOf(*m, kRedKey), 0);
  G = prefs().getFloat(keyOf(*m, kGreenKey), 0);
  B = prefs().getFloat(keyOf(*m, kBlueKey), 0);
  Smoothness = prefs().getFloat(keyOf(*m, kSmoothKey), 0.95f);
  Metallic = prefs().getFloat(keyOf(*m, kMetalKey), 0);
}

void ChangeColor::showOn(engine::Material& m) const {
  m.setColor(kPaintColor, Paint);
  m.setFloat(kPaintSmoothness, Smoothness);
  m.setFloat(kPaintMetallic, Metallic);
}

engine::Material* ChangeColor::selectedMaterial() const {
  if (CarSelected < 0 || static_cast<size_t>(CarSelected) >= Mat.size()) return nullptr;
  return Mat[static_cast<size_t>(CarSelected)].get();
}

}  // namespace game
