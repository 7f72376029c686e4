#pragma once
// Keeps the dashboard and the vehicle changer on one fixed truck, every frame.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_changer.h"

namespace game {

class TrucksAssigner : public engine::Behaviour {
 public:
  // Kept for the scene files only.
  engine::Ref<engine::SceneObject> TruckContainer;
  engine::Ref<engine::DashboardController> DashController;
  engine::Ref<engine::VehicleChanger> VehicleChanger;
  engine::Ref<engine::SceneObject> currentActiveCar;
  // The truck's index in the changer's list.
  int TruckNumber = 0;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<TrucksAssigner>& c);
};

}  // namespace game
