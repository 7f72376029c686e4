/*
 * Writes the same truck into the dashboard and the vehicle changer on each frame, so a choice made
 * elsewhere lasts no longer than the next onFrame.
 */
#include "game/driving/trucks_assigner.h"

#include "engine/reflection.h"

namespace game {

void TrucksAssigner::onFrame() {
  DashController->setVehicle(currentActiveCar->component<engine::VehicleController>());
  VehicleChanger->currentIndex = TruckNumber;
}

void TrucksAssigner::reflect(engine::ClassBuilder<TrucksAssigner>& c) {
  c.field("TruckContainer", &TrucksAssigner::TruckContainer)
      .field("DashController", &TrucksAssigner::DashController)
      .field("VehicleChanger", &TrucksAssigner::VehicleChanger)
      .field("currentActiveCar", &TrucksAssigner::currentActiveCar)
      .field("TruckNumber", &TrucksAssigner::TruckNumber);
}

}  // namespace game
