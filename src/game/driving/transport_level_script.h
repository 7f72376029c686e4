#pragma once
// One transport level: the first time its object is switched on, the level's truck (already in the scene)
// becomes entry 0 of the vehicle changer and the vehicle the dashboard shows.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_changer.h"

namespace game {

class TransportLevelScript : public engine::Behaviour {
 public:
  engine::Ref<engine::VehicleChanger> vehicleChanger;
  engine::Ref<engine::DashboardController> Canvas;
  engine::Ref<engine::VehicleController> Truck;
  // Kept for the scene files only.
  engine::Ref<engine::VehicleController> Trailer;

  void onStart() override;
  static void reflect(engine::ClassBuilder<TransportLevelScript>& c);
};

}  // namespace game
