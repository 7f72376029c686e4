#pragma once
// One parking level: the first time its level object is switched on, it places the level's own vehicle at
// the level's spawn point and makes it the driven one, on the vehicle changer and on the dashboard.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_changer.h"

namespace game {

class VehicleAssigner;

class ParkingLevelScript : public engine::Behaviour {
 public:
  engine::Ref<VehicleAssigner> vehicleAssigner;
  // The vehicle index of the level's vehicle.
  int CarToSpawn = 0;
  engine::Ref<engine::SceneObject> NonParkingSpawnPoint;
  engine::Ref<engine::SceneObject> SpawnPoint;
  engine::Ref<engine::VehicleChanger> vehicleChanger;
  engine::Ref<engine::DashboardController> Canvas;

  void onStart() override;
  static void reflect(engine::ClassBuilder<ParkingLevelScript>& c);
};

}  // namespace game
