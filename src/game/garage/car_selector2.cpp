/*
 * Registers this list's own index, count and balance label after the members shared by catalogue
 * screens.
 */
#include "game/garage/car_selector2.h"

#include "engine/reflection.h"

namespace game {

void CarSelector2::reflect(engine::ClassBuilder<CarSelector2>& c) {
  reflectCommon(c);
  c.field("CarSelected", &CarSelector2::CarSelected)
      .field("TotalCar", &CarSelector2::TotalCar)
      .field("MoneyText", &CarSelector2::MoneyText);
}

}  // namespace game
