#pragma once
// Typed access to the preferences store for the cloud copy of the progress: the fixed list of keys that the
// copy holds, a read that finds out which type a key holds, a write that flushes at once, and the typing of a
// value that comes back from the cloud as text. Stateless.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"

namespace game {

using PrefValue = std::variant<int32_t, float, std::string>;

class PrefsUtility {
 public:
  PrefsUtility() = delete;

  // The 36 cloud-saved keys in their fixed order; a new list on every call.
  static std::vector<std::string> GetAllPrefsKeys();

  // The key's value with the type it is stored with; no value (and an error line) when the store lacks it.
  static std::optional<PrefValue> GetPrefValue(const engine::Prefs& prefs, engine::Log& log,
                                               std::string_view key);

  // Writes the value with the store's write of its type, then flushes; false when the flush failed (the store
  // has logged why).
  static bool SetPrefValue(engine::Prefs& prefs, engine::Log& log, std::string_view key,
                           const PrefValue& value);

  // The type a value restored from the cloud gets from its text: an int when it reads as a 32-bit integer,
  // else a float when it reads as a decimal number, else the text itself.
  static PrefValue TypeFromText(std::string_view text);
};

}  // namespace game
