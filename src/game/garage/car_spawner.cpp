/*
 * Reads the stored vehicle index once at start and copies the matching template into the scene.
 */
#include "game/garage/car_spawner.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/garage/vehicle_catalogue.h"

namespace game {

void CarSpawner::reflect(engine::ClassBuilder<CarSpawner>& c) {
  c.field("ObjToSpawn", &CarSpawner::ObjToSpawn)
      .field("ObjSelected", &CarSpawner::ObjSelected)
      .method("Back", &CarSpawner::Back);
}

void CarSpawner::onStart() {
  ObjToSpawn = storedVehicleIndex(prefs());
  SpawnPoint = &object();
  // A negative index would become a huge size_t here, so the upper-bound test below rejects it
  // too. An empty template slot is also refused, and the scene then goes on without a vehicle from
  // this spawner.
  const auto index = static_cast<size_t>(ObjToSpawn);
  if (index >= ObjSelected.size() || !ObjSelected[index]) {
    log().error("CarSpawner on '" + object().name() + "' has no vehicle template for vehicle index " +
                std::to_string(ObjToSpawn) + ".");
    return;
  }
  world().instantiate(*ObjSelected[index], SpawnPoint->position(), SpawnPoint->rotation());
}

void CarSpawner::Back(const std::string& lev) {
  world().loadScene(lev);
}

}  // namespace game
