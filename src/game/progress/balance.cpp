/*
 * Both functions do one read and one write of the same key and leave the flush to the caller.
 */
#include "game/progress/balance.h"

#include <algorithm>
#include <limits>

namespace game {

int32_t addToBalance(engine::Prefs& prefs, int32_t amount) {
  // The sum is taken in 64 bits, so 2147483647 plus 1 clamps to 2147483647 instead of wrapping.
  int64_t sum = static_cast<int64_t>(prefs.getInt("Money", 0)) + amount;
  auto balance = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  prefs.setInt("Money", balance);
  return balance;
}

std::optional<int32_t> chargeBalance(engine::Prefs& prefs, int32_t price) {
  int32_t balance = prefs.getInt("Money", 0);
  if (price < 0 || balance < price) return std::nullopt;
  balance -= price;
  prefs.setInt("Money", balance);
  return balance;
}

}  // namespace game
