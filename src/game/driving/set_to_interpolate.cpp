/*
 * Defers one write to the body through a delayed call by name, so the string passed to invoke must
 * match the method name registered in reflect.
 */
#include "game/driving/set_to_interpolate.h"

#include "engine/reflection.h"

namespace game {

void SetToInterpolate::onStart() {
  invoke("SetInterpolate", static_cast<float>(delay));
}

void SetToInterpolate::SetInterpolate() {
  TargetBody->interpolate = true;
}

void SetToInterpolate::reflect(engine::ClassBuilder<SetToInterpolate>& c) {
  c.field("TargetBody", &SetToInterpolate::TargetBody)
      .field("delay", &SetToInterpolate::delay)
      .method("SetInterpolate", &SetToInterpolate::SetInterpolate);
}

}  // namespace game
