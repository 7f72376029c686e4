/*
 * Counts a duration down by frame time, shows it on an optional label and fires an event once per
 * run when it reaches zero.
 */
#include "game/driving/parking_timer.h"

#include <algorithm>

#include "engine/reflection.h"
#include "engine/world.h"

#include "game/progress/mission_progress.h"

namespace game {

void ParkingTimer::onStart() {
  StartTimer(timerDuration);
}

void ParkingTimer::StartTimer(float duration) {
  currentTime = duration;
  timerRunning = true;
}

void ParkingTimer::onFrame() {
  if (!timerRunning) return;
  // Clamped so the last frame lands on exactly 0: 0.01 left minus 0.02 gives 0, not -0.01.
  currentTime = std::max(0.0f, currentTime - time().deltaTime());
  if (timerText) timerText->setText(countdownText(currentTime));
  if (currentTime > 0) return;
  // Cleared before the event fires, so a subscriber may call StartTimer and the new run is not
  // cancelled.
  timerRunning = false;
  log().info("Timer has ended!");
  OnTimerEnd.fire();
}

void ParkingTimer::reflect(engine::ClassBuilder<ParkingTimer>& c) {
  c.field("timerDuration", &ParkingTimer::timerDuration)
      .field("currentTime", &ParkingTimer::currentTime)
      .field("timerText", &ParkingTimer::timerText)
      .field("OnTimerEnd", &ParkingTimer::OnTimerEnd)
      .field("timerRunning", &ParkingTimer::timerRunning)
      .method("StartTimer", &ParkingTimer::StartTimer);
}

}  // namespace game
