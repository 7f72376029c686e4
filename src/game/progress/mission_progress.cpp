#include "game/progress/mission_progress.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/prefs.h"
#include "engine/text_format.h"

namespace game {

int MissionProgress::reached(const engine::Prefs& prefs) const {
  return prefs.getInt(reachedKey, 1);
}

bool MissionProgress::raise(engine::Prefs& prefs, int level) const {
  if (level < reached(prefs)) return false;
  // The largest level has no next one to unlock; the count stays at the top rather than wrapping negative.
  int next = level == std::numeric_limits<int32_t>::max() ? level : level + 1;
  prefs.setInt(reachedKey, next);
  prefs.flush();
  return true;
}

std::string countdownText(float seconds) {
  float t = seconds > 0 ? seconds : 0;
  auto minutes = static_cast<int>(std::floor(t / 60));
  auto secs = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return engine::formatText("{0:00}:{1:00}", {minutes, secs});
}

}  // namespace game
