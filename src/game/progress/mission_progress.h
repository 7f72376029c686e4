#pragma once
// The stored progress of one mission family (parking or truck transport): the 1-based level to play next and
// the number of unlocked levels. The level-select screen and the mission triggers share the raising rule, so
// it lives here once.
#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

struct MissionProgress {
  std::string_view currentKey;
  std::string_view reachedKey;

  // The unlocked level count; 1 when nothing is stored.
  int reached(const engine::Prefs& prefs) const;
  // Finishing `level` unlocks the next one when it is not already unlocked; the new count is flushed at once.
  // False when the count stays as it was.
  bool raise(engine::Prefs& prefs, int level) const;

  // The level button at 0-based `index` can be chosen once more than `index` levels are unlocked.
  static constexpr bool usable(int index, int reachedCount) { return index < reachedCount; }
};

inline constexpr MissionProgress kParkingProgress{"CurrentParkingLevel", "ParkinglevelReached"};
inline constexpr MissionProgress kTransportProgress{"CurrentTransportLevel", "TransportlevelReached"};

}  // namespace game
