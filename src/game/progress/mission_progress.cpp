#include "game/progress/mission_progress.h"

#include <cstdint>
#include <limits>

#include "engine/prefs.h"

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

}  // namespace game
