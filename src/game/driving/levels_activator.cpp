/*
 * Reads the two stored modes once at start and derives three object switches from them.
 */
#include "game/driving/levels_activator.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

void LevelsActivator::onStart() {
  bool parking = prefs().getInt("ParkingMode", 0) != 0;
  bool transport = prefs().getInt("TransportMode", 0) != 0;
  switchObject(ParkingManagerObj, parking);
  switchObject(TransportManagerObj, transport);
  // The spawn is on only when both modes are 0; with both set, both managers go on and the spawn
  // stays off.
  switchObject(SpawnPoint, !parking && !transport);
}

void LevelsActivator::reflect(engine::ClassBuilder<LevelsActivator>& c) {
  c.field("ParkingManagerObj", &LevelsActivator::ParkingManagerObj)
      .field("TransportManagerObj", &LevelsActivator::TransportManagerObj)
      .field("SpawnPoint", &LevelsActivator::SpawnPoint)
      .startOrder(-100);
}

}  // namespace game
