#pragma once
// A traffic spawn zone. Each waypoint that enters its volume gets a random traffic car placed on it, set to
// follow the waypoint's path from that waypoint on; traffic cars that leave are removed while the zone's most
// recent car still exists; police cars that leave are put away (their holder off, the car below the map) and
// come back when a police spawn point enters. After each placement the zone cools down for
// `cooldownDuration` seconds and places nothing meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/routine.h"

namespace game {

class AssignToParentByTag : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<const engine::Template>> carPrefabs;
  float cooldownDuration = 5;
  engine::Ref<engine::SceneObject> instantiatedCar;
  bool isOnCooldown = false;

  void onVolumeEnter(engine::Collider& other) override;
  void onVolumeExit(engine::Collider& other) override;

  // A uniformly chosen template; nullptr (and an error line) when there is none.
  const engine::Template* GetRandomPrefab();
  void AssignCurrentNode(engine::SceneObject& waypoint);
  // The first run of digits in the name as a 32-bit number; -1 (and a warning) when there is none or it is
  // too large.
  int ExtractNumberFromName(const std::string& name);
  static void reflect(engine::ClassBuilder<AssignToParentByTag>& c);

 private:
  void placeCar(engine::SceneObject& waypoint);
  engine::Routine coolDown();

  // The holder a police car's exit last switched off, and that car.
  engine::Ref<engine::SceneObject> putAwayHolder_;
  engine::Ref<engine::SceneObject> putAwayCar_;
};

}  // namespace game
