/*
 * Watches for input and switches the showroom between its interactive and its attract objects.
 * Each frame with a touch or click renews lastInteractionTime, and the time passed since then
 * decides when attract mode starts. Both directions go through switchAttract, which keeps the two
 * groups opposite.
 */
#include "game/garage/activity_detector.h"

#include "engine/input.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

void ActivityDetector::reflect(engine::ClassBuilder<ActivityDetector>& c) {
  c.field("inactivityThreshold", &ActivityDetector::inactivityThreshold)
      .field("CameraAction", &ActivityDetector::CameraAction)
      .field("Canvas", &ActivityDetector::Canvas)
      .field("PathCamera1", &ActivityDetector::PathCamera1)
      .field("PathCamera2", &ActivityDetector::PathCamera2)
      .field("PathCamera3", &ActivityDetector::PathCamera3)
      .field("Canvas2", &ActivityDetector::Canvas2)
      .field("AnimatorCamera", &ActivityDetector::AnimatorCamera)
      .method("HandleUserActivity", &ActivityDetector::HandleUserActivity)
      .method("HandleUserInactivity", &ActivityDetector::HandleUserInactivity);
}

void ActivityDetector::onStart() {
  // Idle time counts from the start of the screen; left at 0, it would include game time that
  // passed before.
  lastInteractionTime = time().time();
  switchObject(CameraAction, true);
  for (auto* o : {&PathCamera1, &PathCamera2, &PathCamera3, &AnimatorCamera, &Canvas2})
    switchObject(*o, false);
}

void ActivityDetector::onFrame() {
  const engine::Input& input = world().input();
  if (input.touchCount() > 0 || input.mouseButtonDown(0)) {
    lastInteractionTime = time().time();
    HandleUserActivity();
  }
  // Input in this frame has just renewed the time, so it cannot fall idle at once. With the last
  // touch at 20 and a threshold of 10, attract mode starts after 30, not at 30, and is then set
  // again on each idle frame.
  if (time().time() - lastInteractionTime > inactivityThreshold) HandleUserInactivity();
}

void ActivityDetector::HandleUserActivity() {
  switchAttract(false);
}

void ActivityDetector::HandleUserInactivity() {
  switchAttract(true);
}

void ActivityDetector::switchAttract(bool on) {
  for (auto* o : {&PathCamera1, &PathCamera2, &PathCamera3, &Canvas2, &AnimatorCamera}) switchObject(*o, on);
  switchObject(CameraAction, !on);
  switchObject(Canvas, !on);
}

}  // namespace game
