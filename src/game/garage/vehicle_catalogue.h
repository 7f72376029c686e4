#pragma once
// The garage's vehicles in their fixed catalogue order. The index is the vehicle index stored under
// "CarSelected"; each name is also that vehicle's ownership key. Every per-vehicle table follows this order.
#include <array>
#include <string_view>

#include "engine/prefs.h"

namespace game {

inline constexpr std::array<std::string_view, 29> kVehicleNames = {
    "AR155", "Scirocco", "TTrs", "M3",     "M6",    "S63",     "F82",    "Cherokee", "Panamera", "F90",
    "F40",   "M4",       "C7",   "C63",    "RS6",   "G-Class", "RS7",    "Urus",     "S600",     "GT3RS",
    "R8",    "Huracan",  "SF90", "Veyron", "Senna", "R1",      "Diavel", "H2R",      "RS5"};

inline constexpr int kVehicleCount = static_cast<int>(kVehicleNames.size());

// The stored vehicle index ("CarSelected"). A value outside the catalogue, which only a damaged or foreign
// store holds, reads as the first vehicle, so that every scene shows the same one.
inline int storedVehicleIndex(const engine::Prefs& prefs) {
  int stored = prefs.getInt("CarSelected", 0);
  return stored >= 0 && stored < kVehicleCount ? stored : 0;
}

// Entries 25 to 27 are motorcycles.
inline constexpr bool isMotorcycle(int index) {
  return index >= 25 && index <= 27;
}

}  // namespace game
