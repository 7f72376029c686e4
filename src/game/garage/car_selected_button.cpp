/*
 * Passes a button's index to the linked catalogue once that catalogue's own range check accepts
 * it; a refused index logs a warning and changes nothing.
 */
#include "game/garage/car_selected_button.h"

#include "engine/reflection.h"

namespace game {

void CarSelectedButton::reflect(engine::ClassBuilder<CarSelectedButton>& c) {
  c.field("carSelector", &CarSelectedButton::carSelector).method("SelectCar", &CarSelectedButton::SelectCar);
}

void CarSelectedButton::SelectCar(int carSelected) {
  if (!carSelector->inCatalogue(carSelected)) {
    carSelector->warnOutsideCatalogue(carSelected);
    return;
  }
  carSelector->CarSelected = carSelected;
}

}  // namespace game
