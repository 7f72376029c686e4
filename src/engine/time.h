#pragma once
// Game time. The frame delta is the real duration of the last frame, clamped, times the global time scale;
// game time is the sum of those deltas. The time scale belongs to the whole game and outlives scene changes.
// The wall clock (UTC and local) is separate and never scaled; tests may set it.
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  using Clock = std::chrono::system_clock;

  float deltaTime() const { return delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float time() const { return static_cast<float>(gameTime_); }
  double timePrecise() const { return gameTime_; }
  float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
  float fixedDeltaTime() const { return fixedDelta_; }
  void setFixedDeltaTime(float s) { fixedDelta_ = s > 0 ? s : fixedDelta_; }
  float timeScale() const { return scale_; }
  void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
  float maximumDeltaTime() const { return maxDelta_; }
  void setMaximumDeltaTime(float s) { maxDelta_ = s; }
  uint64_t frameCount() const { return frame_; }

  Clock::time_point utcNow() const { return clock_ ? clock_() : Clock::now(); }
  // Local time as a UTC-like time point shifted by the machine's offset from UTC.
  Clock::time_point localNow() const;
  void setClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }
  // Minutes east of UTC used for local time; the machine's own offset unless set.
  void setLocalOffsetMinutes(int minutes) {
    localOffsetMinutes_ = minutes;
    localOffsetSet_ = true;
  }

  // The world advances time once per frame.
  void advance(float realDelta);
  // Called for every fixed step; the game time during fixed hooks is not moved, as with the frame time.
  double fixedTime() const { return fixedTime_; }
  void advanceFixed() { fixedTime_ += fixedDelta_; }

 private:
  float delta_ = 0;
  float unscaledDelta_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  float fixedDelta_ = 0.02f;
  float scale_ = 1;
  float maxDelta_ = 1.0f / 3.0f;
  uint64_t frame_ = 0;
  std::function<Clock::time_point()> clock_;
  int localOffsetMinutes_ = 0;
  bool localOffsetSet_ = false;
};

}  // namespace engine
