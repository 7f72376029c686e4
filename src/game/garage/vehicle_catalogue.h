#pragma once
// The garage's vehicles in their fixed catalogue order. The index is the vehicle index stored under
// "CarSelected"; each name is also that vehicle's ownership key. Every per-vehicle table follows this order.
// The names and kinds come from the vehicle manifest: the build writes them into game/vehicle_names.h.
#include "engine/prefs.h"
#include "game/vehicle_names.h"

namespace game {

// The stored vehicle index ("CarSelected"). A value outside the catalogue, which only a damaged or foreign
// store holds, reads as the first vehicle, so that every scene shows the same one.
inline int storedVehicleIndex(const engine::Prefs& prefs) {
  int stored = prefs.getInt("CarSelected", 0);
  return stored >= 0 && stored < kVehicleCount ? stored : 0;
}

inline constexpr bool isMotorcycle(int index) {
  return index >= 0 && index < kVehicleCount && kVehicleIsMotorcycle[static_cast<size_t>(index)];
}

}  // namespace game
