/*
 * Recolours the showroom vehicle from the stored paint. onStart launches a routine that waits and
 * then calls SetColorFunc, while onFrame keeps materialName in step with the stored index.
 * SetColorFunc searches by that name, so a frame must have run since the index changed.
 */
#include "game/paint/color_assigner_menu.h"

#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/paint/paint_keys.h"

namespace game {

void ColorAssignerMenu::reflect(engine::ClassBuilder<ColorAssignerMenu>& c) {
  c.field("materialName", &ColorAssignerMenu::materialName)
      .field("paintColor", &ColorAssignerMenu::paintColor)
      .field("R", &ColorAssignerMenu::R)
      .field("G", &ColorAssignerMenu::G)
      .field("B", &ColorAssignerMenu::B)
      .field("CarsContainer", &ColorAssignerMenu::CarsContainer)
      .method("SetColorFunc", &ColorAssignerMenu::SetColorFunc);
}

void ColorAssignerMenu::onStart() {
  startRoutine(paintAfterDelay());
}

engine::Routine ColorAssignerMenu::paintAfterDelay() {
  co_await engine::waitSeconds(kStartDelay);
  SetColorFunc();
}

void ColorAssignerMenu::onFrame() {
  // The table holds 29 names, so kVehicleCount must not exceed 29 if every index is to have one.
  materialName = std::string(kBodyMaterialNames[static_cast<size_t>(storedVehicleIndex(prefs()))]);
}

engine::SceneObject* ColorAssignerMenu::shownVehicle() {
  engine::SceneObject* container = CarsContainer.get();
  if (!container) {
    log().error("Parent object is not assigned.");
    return nullptr;
  }
  // With two children switched on, the one with the lower index wins.
  for (size_t i = 0; i < container->childCount(); ++i)
    if (engine::SceneObject* child = container->child(i); child->activeSelf()) return child;
  log().error("No active child found in the parent object.");
  return nullptr;
}

void ColorAssignerMenu::SetColorFunc() {
  engine::SceneObject* vehicle = shownVehicle();
  foundMaterials.clear();
  StoredPaint stored = loadPaint(prefs(), storedVehicleIndex(prefs()));
  R = stored.red;
  G = stored.green;
  B = stored.blue;
  paintColor = stored.color();
  // The colour fields are refreshed and the old finds dropped even when no vehicle is shown; only
  // the painting and its log line are skipped.
  if (!vehicle) return;
  for (engine::MeshRenderer* r : vehicle->componentsInChildren<engine::MeshRenderer>())
    for (auto& m : r->materials)
      if (m && m->name() == materialName) foundMaterials.push_back(m);
  // A material used in two slots is listed twice, and the log counts it as 2.
  for (auto& m : foundMaterials) m->setMainColor(paintColor);
  log().info(appliedColorLine(paintColor, foundMaterials.size(), materialName));
}

}  // namespace game
