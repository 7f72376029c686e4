/*
 * Spawns the stored vehicle at start: the stored index picks a template, the template is
 * instantiated with this object as parent, and the copy's controller goes to the dashboard. Each
 * step that can fail ends the spawn early.
 */
#include "game/driving/vehicle_assigner.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/garage/vehicle_catalogue.h"

namespace game {

const engine::Template* VehicleAssigner::carTemplate(int index, const std::string& user) const {
  // The test for a negative index must come before the cast, because -1 as size_t becomes a huge
  // number. An index within the list still fails when its slot is empty.
  if (index >= 0 && static_cast<size_t>(index) < Cars.size() && Cars[static_cast<size_t>(index)])
    return Cars[static_cast<size_t>(index)].get();
  log().error(user + " on '" + object().name() + "' has no vehicle template for vehicle index " +
              std::to_string(index) + ".");
  return nullptr;
}

void VehicleAssigner::onStart() {
  const engine::Template* t = carTemplate(storedVehicleIndex(prefs()), "VehicleAssigner");
  if (!t) return;
  // A template that does not build has logged why; the scene goes on without a vehicle.
  engine::SceneObject* copy = world().instantiate(*t, &object());
  if (!copy) return;
  // Set only after a successful spawn; until then the field keeps what the scene gave it.
  currentActiveCar = copy->componentInChildren<engine::VehicleController>(true);
  if (DashController) DashController->setVehicle(currentActiveCar.get());
}

void VehicleAssigner::reflect(engine::ClassBuilder<VehicleAssigner>& c) {
  c.field("VehicleChanger", &VehicleAssigner::VehicleChanger)
      .field("DashController", &VehicleAssigner::DashController)
      .field("currentActiveCar", &VehicleAssigner::currentActiveCar)
      .field("Cars", &VehicleAssigner::Cars);
}

}  // namespace game
