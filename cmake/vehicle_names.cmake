# Writes the game's vehicle table (names in catalogue order, which of them are motorcycles) from the vehicle
# manifest, so that the code and the content cannot disagree about the catalogue.
# Usage: cmake -DMANIFEST=content/vehicles.json -DOUT=<header> -P vehicle_names.cmake
file(READ ${MANIFEST} manifest)
string(JSON format ERROR_VARIABLE failed GET "${manifest}" format)
if(failed OR NOT format EQUAL 1)
  message(FATAL_ERROR "${MANIFEST}: format: expected 1")
endif()
string(JSON count ERROR_VARIABLE failed LENGTH "${manifest}" vehicles)
if(failed OR count EQUAL 0)
  message(FATAL_ERROR "${MANIFEST}: vehicles: missing or empty")
endif()
math(EXPR last "${count} - 1")
set(names "")
set(motorcycles "")
foreach(i RANGE ${last})
  string(JSON name ERROR_VARIABLE failed GET "${manifest}" vehicles ${i} name)
  if(failed OR name STREQUAL "" OR name MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${MANIFEST}: vehicle ${i}: a name is needed, without quotes or backslashes")
  endif()
  string(JSON kind ERROR_VARIABLE failed GET "${manifest}" vehicles ${i} kind)
  if(failed OR NOT (kind STREQUAL "car" OR kind STREQUAL "motorcycle"))
    message(FATAL_ERROR "${MANIFEST}: vehicle ${i} (${name}): kind: expected \"car\" or \"motorcycle\"")
  endif()
  string(APPEND names "    \"${name}\",\n")
  if(kind STREQUAL "motorcycle")
    string(APPEND motorcycles "    true,\n")
  else()
    string(APPEND motorcycles "    false,\n")
  endif()
endforeach()
set(text "#pragma once
// Made by the build from the vehicle manifest (content/vehicles.json); change the manifest, not this file.
#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, ${count}> kVehicleNames = {
${names}};

inline constexpr std::array<bool, ${count}> kVehicleIsMotorcycle = {
${motorcycles}};

inline constexpr int kVehicleCount = static_cast<int>(kVehicleNames.size());

}  // namespace game
")
# Rewritten only when it changes, so that an edit elsewhere in the manifest rebuilds nothing.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${text}" @ONLY)
