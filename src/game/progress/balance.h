#pragma once
// The cash balance "Money": additions that never wrap, and charges that re-read the store first, so that a
// screen never spends a balance it read before another screen (or an erase) changed it.
#include <cstdint>
#include <optional>

#include "engine/prefs.h"

namespace game {

// Reads "Money" (default 0), adds amount, writes the sum back without flushing and returns it.
int32_t addToBalance(engine::Prefs& prefs, int32_t amount);

// Reads "Money" (default 0) and, when it covers price, writes the lowered balance without flushing and
// returns it; otherwise changes nothing and returns nothing. A negative price is a data fault and charges
// nothing.
std::optional<int32_t> chargeBalance(engine::Prefs& prefs, int32_t price);

}  // namespace game
