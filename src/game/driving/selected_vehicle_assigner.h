#pragma once
// For maps whose vehicle changer already lists every vehicle: makes the first switched-on one the driven one
// and shows it on the dashboard.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_changer.h"

namespace game {

class SelectedVehicleAssigner : public engine::Behaviour {
 public:
  engine::Ref<engine::DashboardController> DashController;
  engine::Ref<engine::VehicleChanger> VehicleChanger;
  engine::Ref<engine::VehicleController> currentActiveCar;

  void onStart() override;
  void UpdateCurrentVehicleIndex();
  static void reflect(engine::ClassBuilder<SelectedVehicleAssigner>& c);
};

}  // namespace game
