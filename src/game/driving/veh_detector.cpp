/*
 * Reads the two stored play modes once at start and switches on what belongs to them, or the
 * CarDeps object when neither mode is set. The quit method puts the same keys back to 0, so the
 * next start finds no mode on.
 */
#include "game/driving/veh_detector.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

void VehDetector::onStart() {
  int parking = prefs().getInt("ParkingMode", 0);
  int transport = prefs().getInt("TransportMode", 0);
  // With both keys at 1, both managers come on. With one key at 2 and the other at 0, nothing
  // does, since CarDeps needs two zeros.
  if (parking == 1) switchObject(ParkingManager, true);
  if (transport == 1) switchObject(TransportManager, true);
  if (parking == 0 && transport == 0) switchObject(CarDeps, true);
}

void VehDetector::UnloadDataOnQuit() {
  prefs().setInt("ParkingMode", 0);
  prefs().setInt("TransportMode", 0);
  prefs().setString("LSdirection", "ToMainMenu");
}

void VehDetector::reflect(engine::ClassBuilder<VehDetector>& c) {
  c.field("CarDeps", &VehDetector::CarDeps)
      .field("TransportManager", &VehDetector::TransportManager)
      .field("ParkingManager", &VehDetector::ParkingManager)
      .field("VehicleMode", &VehDetector::VehicleMode)
      .method("UnloadDataOnQuit", &VehDetector::UnloadDataOnQuit)
      .startOrder(-100);
}

}  // namespace game
