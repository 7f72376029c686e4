/*
 * Guards changes to the steering and throttle sources and registers both for use by name. A setter
 * checks the number against its own list, then either stores it or logs a warning through the
 * world.
 */
#include "engine/mobile_input.h"

#include <string>

#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

// The limits are the first and last enum values, so a source added at either end must move them. 3
// is accepted here, but setThrottleSource refuses it, as its list ends at 2.
void MobileInput::setSteeringSource(int source) {
  if (source < SteerTilt || source > SteerScreen) {
    world().log().warning("MobileInput: no steering source " + std::to_string(source));
    return;
  }
  steeringSource = source;
}

void MobileInput::setThrottleSource(int source) {
  if (source < ThrottleTilt || source > ThrottleScreen) {
    world().log().warning("MobileInput: no throttle source " + std::to_string(source));
    return;
  }
  throttleSource = source;
}

void MobileInput::reflect(ClassBuilder<MobileInput>& c) {
  c.field("steeringSource", &MobileInput::steeringSource)
      .field("throttleSource", &MobileInput::throttleSource)
      .method("setSteeringSource", &MobileInput::setSteeringSource)
      .method("setThrottleSource", &MobileInput::setThrottleSource);
}

}  // namespace engine
