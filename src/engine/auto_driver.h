#pragma once
// Pedals and steering for a car that drives itself: toward a point at a wanted speed, or to a stop. Shared by
// the traffic cars and the AI car, which decide only where to go and how fast.
#include "engine/vehicle_controller.h"

namespace engine {

class AutoDriver {
 public:
  // Slows for a point far off the car's heading, so that it turns in instead of circling it.
  static DriveInput toward(const VehicleController& car, Vec3 point, float speed);
  // Brakes while rolling forward, then holds the car on the handbrake: the brake pedal alone would reverse
  // it from a standstill.
  static DriveInput stop(const VehicleController& car);
  // The point in the car's own frame (+Z ahead, +X right).
  static Vec3 local(const VehicleController& car, Vec3 point);
  static float flatDistance(Vec3 a, Vec3 b);
};

}  // namespace engine
