#pragma once
// Adding to the cash balance "Money" without wrapping: a balance at the top of the 32-bit range stays there
// instead of turning into a debt.
#include <cstdint>

#include "engine/prefs.h"

namespace game {

// Reads "Money" (default 0), adds amount, writes the sum back without flushing and returns it.
int32_t addToBalance(engine::Prefs& prefs, int32_t amount);

}  // namespace game
