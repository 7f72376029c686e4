#pragma once
// Which on-screen or sensor source drives the car on a touch device. On the desktop the keys and the pad
// drive whatever is set, and a tilt source reads the keys since there is no tilt sensor; on-screen controls
// feed the "Steering", "Throttle" and "Brake" axes the vehicle reads.
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class MobileInput : public Component {
 public:
  // Steering: tilt 0, on-screen wheel 1, buttons 2, screen touch 3.
  enum SteeringSource { SteerTilt = 0, SteerWheel = 1, SteerButtons = 2, SteerScreen = 3 };
  // Throttle and brake: tilt 0, buttons 1, screen touch 2.
  enum ThrottleSource { ThrottleTilt = 0, ThrottleButtons = 1, ThrottleScreen = 2 };

  int steeringSource = SteerButtons;
  int throttleSource = ThrottleButtons;

  // A value outside the list is refused with a warning and the source stays as it was.
  void setSteeringSource(int source);
  void setThrottleSource(int source);
  static void reflect(ClassBuilder<MobileInput>& c);
};

}  // namespace engine
