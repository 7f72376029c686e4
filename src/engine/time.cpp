/*
 * Moves the frame clocks forward once per frame and works out local wall time.
 */
#include "engine/time.h"

#include <ctime>

namespace engine {

void Time::advance(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  // With the default clamp, a 1 s frame at scale 0.5 gives deltas of 1/3 and 1/6, while realTime_
  // gains the full second.
  unscaledDelta_ = realDelta < maxDelta_ ? realDelta : maxDelta_;
  delta_ = unscaledDelta_ * scale_;
  gameTime_ += delta_;
  realTime_ += realDelta;
  ++frame_;
}

Time::Clock::time_point Time::localNow() const {
  auto now = utcNow();
  int offset = localOffsetMinutes_;
  if (!localOffsetSet_) {
    std::time_t t = Clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    offset = static_cast<int>(local.tm_gmtoff / 60);
  }
  return now + std::chrono::minutes(offset);
}

}  // namespace engine
