#pragma once
// The progress of one mission family in the preferences store: the level to play next, the count of unlocked
// levels and the reward of a level; and the countdown text the missions show.
#include <string>

namespace engine {
class Prefs;
}

namespace game {

struct MissionFamily {
  const char* currentKey;
  const char* reachedKey;
  int levels;
  int rewardPerLevel;
  int rewardBase;

  int reward(int level) const { return rewardPerLevel * level + rewardBase; }
  // Finishing `level` unlocks the next one when it is not unlocked yet; the store is flushed at once then.
  void raiseReached(engine::Prefs& prefs, int level) const;
};

inline constexpr MissionFamily kParkingMissions{"CurrentParkingLevel", "ParkinglevelReached", 15, 50, 700};

// "mm:ss" of whole minutes and whole seconds, each at least two digits; negative times read as 0.
std::string countdownText(float seconds);

}  // namespace game
