/*
 * Times the object's own closing: activation notes the game time, and a later frame switches the
 * object off.
 */
#include "game/garage/auto_close_self.h"

#include "engine/reflection.h"
#include "engine/time.h"

namespace game {

void AutoCloseSelf::reflect(engine::ClassBuilder<AutoCloseSelf>& c) {
  c.field("deactivateTime", &AutoCloseSelf::deactivateTime)
      .field("isActive", &AutoCloseSelf::isActive)
      .field("activationTime", &AutoCloseSelf::activationTime);
}

void AutoCloseSelf::onActivate() {
  activationTime = time().time();
  isActive = true;
}

void AutoCloseSelf::onFrame() {
  // With activation at 12 and a deactivateTime of 5, the panel goes off on the first frame at 17
  // or later.
  if (!isActive || time().time() < activationTime + deactivateTime) return;
  isActive = false;
  object().setActive(false);
}

}  // namespace game
