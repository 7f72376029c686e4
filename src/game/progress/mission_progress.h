#pragma once
// The stored progress of one mission family (parking or truck transport): the 1-based level to play next, the
// number of unlocked levels and the reward of a level; and the countdown text the missions show. The
// level-select screen and the mission triggers share the raising rule, so it lives here once.
#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

struct MissionProgress {
  std::string_view currentKey;
  std::string_view reachedKey;
  int levels;
  int rewardPerLevel;
  int rewardBase;

  int reward(int level) const { return rewardPerLevel * level + rewardBase; }
  // The unlocked level count; 1 when nothing is stored.
  int reached(const engine::Prefs& prefs) const;
  // Finishing `level` unlocks the next one when it is not already unlocked; the new count is flushed at once.
  // False when the count stays as it was.
  bool raise(engine::Prefs& prefs, int level) const;

  // The level button at 0-based `index` can be chosen once more than `index` levels are unlocked.
  static constexpr bool usable(int index, int reachedCount) { return index < reachedCount; }
};

inline constexpr MissionProgress kParkingProgress{"CurrentParkingLevel", "ParkinglevelReached", 15, 50, 700};
inline constexpr MissionProgress kTransportProgress{"CurrentTransportLevel", "TransportlevelReached", 3, 500,
                                                    500};

// "mm:ss" of whole minutes and whole seconds, each at least two digits; negative times read as 0.
std::string countdownText(float seconds);

}  // namespace game
