#include "engine/vehicle_changer.h"

#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

void VehicleChanger::rebuildFromScene() {
  vehicles.clear();
  for (VehicleController* v : world().findComponents<VehicleController>(true))
    if (!v->trailer) vehicles.emplace_back(v);
}

VehicleController* VehicleChanger::current() const {
  if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= vehicles.size()) return nullptr;
  return vehicles[static_cast<size_t>(currentIndex)].get();
}

void VehicleChanger::onFixedStep() {
  // Runs before the vehicles' own steps (its start order is lower), so a switch takes effect at once.
  // One vehicle may be listed twice (a game overwrites entry 0 with a vehicle already in the list).
  VehicleController* driven = current();
  for (auto& ref : vehicles)
    if (VehicleController* v = ref.get()) v->inputEnabled = v == driven;
}

void VehicleChanger::reflect(ClassBuilder<VehicleChanger>& c) {
  c.field("vehicles", &VehicleChanger::vehicles)
      .field("currentIndex", &VehicleChanger::currentIndex)
      .startOrder(-50);
}

float DashboardController::digitalSpeedKmh() const {
  VehicleController* v = vehicle.get();
  return v ? v->forwardSpeedMps() * 3.6f : 0.0f;
}

float DashboardController::digitalRpm() const {
  VehicleController* v = vehicle.get();
  return v ? v->engineRpm() : 0.0f;
}

void DashboardController::reflect(ClassBuilder<DashboardController>& c) {
  c.field("vehicle", &DashboardController::vehicle);
}

}  // namespace engine
