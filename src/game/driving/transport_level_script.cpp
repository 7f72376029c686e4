#include "game/driving/transport_level_script.h"

#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

void TransportLevelScript::onStart() {
  if (!Truck) {
    log().error("TransportLevelScript on '" + object().path() + "' has no truck.");
    return;
  }
  if (vehicleChanger) {
    vehicleChanger->rebuildFromScene();
    // The truck is in the scene, so the rebuilt list is never empty; entry 0 is overwritten, not added.
    if (vehicleChanger->vehicles.empty()) vehicleChanger->vehicles.emplace_back();
    vehicleChanger->vehicles[0] = Truck.get();
  }
  if (Canvas) Canvas->setVehicle(Truck.get());
}

void TransportLevelScript::reflect(engine::ClassBuilder<TransportLevelScript>& c) {
  c.field("vehicleChanger", &TransportLevelScript::vehicleChanger)
      .field("Canvas", &TransportLevelScript::Canvas)
      .field("Truck", &TransportLevelScript::Truck)
      .field("Trailer", &TransportLevelScript::Trailer);
}

}  // namespace game
