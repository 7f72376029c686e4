/*
 * Turns the picker image's colour into the selected vehicle's stored paint and shows it. onFrame
 * follows the stored index and reloads through LoadColor on a change; ChooseColor goes the other
 * way, from image to fields, material and preferences. Both work on CarSelected, so a choice goes
 * to the vehicle seen by the latest frame.
 */
#include "game/paint/color_selector_script.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/paint/paint_keys.h"

namespace game {

void ColorSelectorScript::reflect(engine::ClassBuilder<ColorSelectorScript>& c) {
  c.field("Paint", &ColorSelectorScript::Paint)
      .field("Mat", &ColorSelectorScript::Mat)
      .field("Smoothness", &ColorSelectorScript::Smoothness)
      .field("Metallic", &ColorSelectorScript::Metallic)
      .field("R", &ColorSelectorScript::R)
      .field("G", &ColorSelectorScript::G)
      .field("B", &ColorSelectorScript::B)
      .field("CarSelected", &ColorSelectorScript::CarSelected)
      .field("PreviousCarSelected", &ColorSelectorScript::PreviousCarSelected)
      .method("ChooseColor", &ColorSelectorScript::ChooseColor)
      .method("LoadColor", &ColorSelectorScript::LoadColor);
}

void ColorSelectorScript::onStart() {
  ColorImage = component<engine::Image>();
  // Needed for index 0: CarSelected and PreviousCarSelected both default to 0, so onFrame sees no
  // change and would not load.
  LoadColor();
}

void ColorSelectorScript::onFrame() {
  CarSelected = storedVehicleIndex(prefs());
  if (CarSelected != PreviousCarSelected) {
    PreviousCarSelected = CarSelected;
    LoadColor();
  }
  // Only the colour is repeated each frame; smoothness and metallic reach the material in
  // ChooseColor.
  if (engine::Material* m = selectedMaterial()) m->setColor(kPaintColor, Paint);
}

void ColorSelectorScript::LoadColor() {
  StoredPaint p = loadPaint(prefs(), CarSelected);
  R = p.red;
  G = p.green;
  B = p.blue;
  Smoothness = p.smoothness;
  Metallic = p.metallic;
  Paint = p.color();
}

void ColorSelectorScript::ChooseColor() {
  if (!ColorImage) {
    log().error("ColorSelectorScript on '" + object().path() + "' has no image to take a colour from.");
    return;
  }
  Paint = ColorImage->color;
  R = Paint.r;
  G = Paint.g;
  B = Paint.b;
  if (engine::Material* m = selectedMaterial()) {
    m->setMainColor(Paint);
    m->setColor(kPaintColor, Paint);
    m->setFloat(kPaintSmoothness, Smoothness);
    m->setFloat(kPaintMetallic, Metallic);
  }
  // The paint is stored even when the vehicle has no material in Mat. storePaint only sets the
  // five values, so the flush follows it.
  storePaint(prefs(), CarSelected, {R, G, B, Smoothness, Metallic});
  prefs().flush();
}

engine::Material* ColorSelectorScript::selectedMaterial() const {
  if (CarSelected < 0 || static_cast<size_t>(CarSelected) >= Mat.size()) return nullptr;
  return Mat[static_cast<size_t>(CarSelected)].get();
}

}  // namespace game
