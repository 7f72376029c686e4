/*
 * Settles which vehicle is driven as the map starts, in two steps: the stored index goes into the
 * vehicle changer, then a scan of its list replaces it. One match updates the changer, the
 * dashboard and currentActiveCar together, so the three agree.
 */
#include "game/driving/selected_vehicle_assigner.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/garage/vehicle_catalogue.h"

namespace game {

void SelectedVehicleAssigner::onStart() {
  // Stands only when the scan below finds no vehicle switched on.
  VehicleChanger->currentIndex = storedVehicleIndex(prefs());
  UpdateCurrentVehicleIndex();
}

// For a list of an empty entry, one switched off and one on, the index becomes 2.
void SelectedVehicleAssigner::UpdateCurrentVehicleIndex() {
  auto& list = VehicleChanger->vehicles;
  for (size_t i = 0; i < list.size(); ++i) {
    engine::VehicleController* v = list[i].get();
    // The vehicle's own switch counts, whatever its parents say.
    if (!v || !v->object().activeSelf()) continue;
    VehicleChanger->currentIndex = static_cast<int>(i);
    if (DashController) DashController->setVehicle(v);
    currentActiveCar = v;
    log().info("Active vehicle found at index: " + std::to_string(i));
    return;
  }
}

void SelectedVehicleAssigner::reflect(engine::ClassBuilder<SelectedVehicleAssigner>& c) {
  c.field("DashController", &SelectedVehicleAssigner::DashController)
      .field("VehicleChanger", &SelectedVehicleAssigner::VehicleChanger)
      .field("currentActiveCar", &SelectedVehicleAssigner::currentActiveCar)
      .method("UpdateCurrentVehicleIndex", &SelectedVehicleAssigner::UpdateCurrentVehicleIndex);
}

}  // namespace game
