#include "game/progress/prefs_utility.h"

#include <bit>
#include <limits>

#include "engine/text_format.h"

namespace game {

std::vector<std::string> PrefsUtility::GetAllPrefsKeys() {
  return {"Money",
          "CarUnlocked",
          "CarSelected",
          "CurrentParkingLevel",
          "CurrentTransportLevel",
          "ParkinglevelReached",
          "TransportlevelReached",
          "Scirocco",
          "AR155",
          "TTrs",
          "M3",
          "M6",
          "S63",
          "F82",
          "Cherokee",
          "Panamera",
          "F90",
          "F40",
          "M4",
          "C7",
          "C63",
          "RS6",
          "G-Class",
          "RS7",
          "Urus",
          "S600",
          "GT3RS",
          "R8",
          "Huracan",
          "SF90",
          "Veyron",
          "Senna",
          "R1",
          "Diavel",
          "H2R",
          "RS5"};
}

std::optional<PrefValue> PrefsUtility::GetPrefValue(const engine::Prefs& prefs, engine::Log& log,
                                                    std::string_view key) {
  if (!prefs.hasKey(key)) {
    log.error("Prefs key '" + std::string(key) + "' does not exist!");
    return std::nullopt;
  }
  // Two different defaults per type: a read that gives the same answer for both found that type, so no stored
  // value can be mistaken for a default (one sentinel would turn an int holding it into a string).
  int32_t low = prefs.getInt(key, std::numeric_limits<int32_t>::min());
  int32_t high = prefs.getInt(key, std::numeric_limits<int32_t>::max());
  if (low == high) return low;
  // Compared by bits so that a stored NaN still counts as found.
  float lowF = prefs.getFloat(key, std::numeric_limits<float>::lowest());
  float highF = prefs.getFloat(key, std::numeric_limits<float>::max());
  if (std::bit_cast<uint32_t>(lowF) == std::bit_cast<uint32_t>(highF)) return lowF;
  return prefs.getString(key);
}

bool PrefsUtility::SetPrefValue(engine::Prefs& prefs, engine::Log& /*log*/, std::string_view key,
                                const PrefValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) {
    prefs.setInt(key, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    prefs.setFloat(key, *f);
  } else {
    prefs.setString(key, std::get<std::string>(value));
  }
  return prefs.flush();
}

PrefValue PrefsUtility::TypeFromText(std::string_view text) {
  if (auto i = engine::parseInt32(text)) return *i;
  if (auto f = engine::parseFloat(text)) return *f;
  return std::string(text);
}

}  // namespace game
