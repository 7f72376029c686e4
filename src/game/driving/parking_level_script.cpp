/*
 * Sets up a parking level's vehicle in one pass when the component starts. The vehicle assigner
 * supplies the template for the configured index, the world builds a copy, and the controller
 * found in that copy goes to the vehicle changer and the dashboard. Each step depends on the one
 * before, so a failure ends the setup early.
 */
#include "game/driving/parking_level_script.h"

#include "engine/reflection.h"
#include "engine/template.h"
#include "engine/world.h"
#include "game/driving/vehicle_assigner.h"
#include "game/object_switch.h"

namespace game {

void ParkingLevelScript::onStart() {
  // Comes before the template lookup, so this object is off even when no vehicle gets placed.
  switchObject(NonParkingSpawnPoint, false);
  const engine::Template* t = vehicleAssigner->carTemplate(CarToSpawn, "ParkingLevelScript");
  if (!t) return;
  engine::SceneObject* copy = world().instantiate(*t, SpawnPoint.get() ? SpawnPoint.get() : &object());
  // A template that does not build has logged why.
  if (!copy) return;
  auto* controller = copy->componentInChildren<engine::VehicleController>(true);
  if (!controller) {
    log().error("ParkingLevelScript on '" + object().name() + "': the vehicle template '" + t->name +
                "' has no vehicle controller.");
    return;
  }
  if (vehicleChanger) {
    vehicleChanger->rebuildFromScene();
    // Written after the rebuild, so the new vehicle holds slot 0 and is the current one whatever
    // the rebuild left there.
    vehicleChanger->vehicles[0] = controller;
    vehicleChanger->currentIndex = 0;
  }
  if (Canvas) Canvas->setVehicle(controller);
}

void ParkingLevelScript::reflect(engine::ClassBuilder<ParkingLevelScript>& c) {
  c.field("vehicleAssigner", &ParkingLevelScript::vehicleAssigner)
      .field("CarToSpawn", &ParkingLevelScript::CarToSpawn)
      .field("NonParkingSpawnPoint", &ParkingLevelScript::NonParkingSpawnPoint)
      .field("SpawnPoint", &ParkingLevelScript::SpawnPoint)
      .field("vehicleChanger", &ParkingLevelScript::vehicleChanger)
      .field("Canvas", &ParkingLevelScript::Canvas);
}

}  // namespace game
