#pragma once
// The list of drivable vehicles in the open scenes and which of them the player drives: only the current
// entry takes the player's input. The list may hold entries whose vehicle has gone; they simply count as
// absent.
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_controller.h"

namespace engine {

class VehicleChanger : public Behaviour {
 public:
  std::vector<Ref<VehicleController>> vehicles;
  int currentIndex = 0;

  // Refills the list with the vehicles present in the open scenes, active or not, in scene order; trailers
  // are pulled, not driven, and stay out.
  void rebuildFromScene();
  // nullptr when the index is outside the list or its vehicle has gone.
  VehicleController* current() const;

  void onFixedStep() override;
  static void reflect(ClassBuilder<VehicleChanger>& c);
};

// Shows the gauges of one vehicle; the gauges read the vehicle through it.
class DashboardController : public Component {
 public:
  Ref<VehicleController> vehicle;
  void setVehicle(VehicleController* v) { vehicle = v; }
  // Forward speed of the bound vehicle × 3.6 (signed: negative while reversing); 0 without one.
  float digitalSpeedKmh() const;
  float digitalRpm() const;
  static void reflect(ClassBuilder<DashboardController>& c);
};

// Marks where a first-person camera sits in a vehicle.
class HoodCameraPoint : public Component {};

}  // namespace engine
