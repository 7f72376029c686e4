/*
 * Walks the fixed key list and only reads, so a key absent from the store still gets a line, made
 * of the three defaults.
 */
#include "game/progress/check_prefs.h"

#include "engine/prefs.h"
#include "engine/text_format.h"
#include "game/progress/prefs_utility.h"

namespace game {

void CheckPrefs::onStart() {
  for (const std::string& key : PrefsUtility::GetAllPrefsKeys()) {
    log().info(engine::formatText("Key: {0}, Value: {1} or {2} or {3}",
                                  {key, prefs().getString(key, "Not a string"), prefs().getInt(key, -1),
                                   prefs().getFloat(key, -1.0f)}));
  }
}

}  // namespace game
