#pragma once
// A button that jumps the garage catalogue to one vehicle. Only the browsed index moves; the stored selection
// stays, and the catalogue shows that vehicle from its next frame on.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/garage/car_selector.h"

namespace game {

class CarSelectedButton : public engine::Behaviour {
 public:
  engine::Ref<CarSelector> carSelector;

  void SelectCar(int carSelected);

  static void reflect(engine::ClassBuilder<CarSelectedButton>& c);
};

}  // namespace game
