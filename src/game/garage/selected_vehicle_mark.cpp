#include "game/garage/selected_vehicle_mark.h"

#include "engine/reflection.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/object_switch.h"

namespace game {

void SelectedVehicleMark::onStart() {
  if (selectText) ownText_ = selectText->text;
}

void SelectedVehicleMark::onFrame() {
  if (!carSelector) return;
  bool chosen = carSelector->CarSelected == storedVehicleIndex(prefs());
  switchObject(badge, chosen);
  if (selectButton) selectButton->selected = chosen;
  if (selectText) selectText->setText(chosen ? selectedText : ownText_);
}

void SelectedVehicleMark::reflect(engine::ClassBuilder<SelectedVehicleMark>& c) {
  c.field("carSelector", &SelectedVehicleMark::carSelector)
      .field("badge", &SelectedVehicleMark::badge)
      .field("selectButton", &SelectedVehicleMark::selectButton)
      .field("selectText", &SelectedVehicleMark::selectText)
      .field("selectedText", &SelectedVehicleMark::selectedText);
}

}  // namespace game
