/*
 * Raises a family's unlocked-level count in the preferences store and formats seconds for the
 * countdown labels.
 */
#include "game/driving/mission_progress.h"

#include <cmath>

#include "engine/prefs.h"
#include "engine/text_format.h"
#include "engine/world.h"

namespace game {

void MissionFamily::raiseReached(engine::Prefs& prefs, int level) const {
  // Replaying level 2 with 5 reached returns here, so the count never drops; finishing level 5
  // stores 6.
  if (level < prefs.getInt(reachedKey, 1)) return;
  prefs.setInt(reachedKey, level + 1);
  prefs.flush();
}

std::string countdownText(float seconds) {
  float t = seconds > 0 ? seconds : 0;
  auto minutes = static_cast<int>(std::floor(t / 60));
  auto secs = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return engine::formatText("{0:00}:{1:00}", {minutes, secs});
}

}  // namespace game
