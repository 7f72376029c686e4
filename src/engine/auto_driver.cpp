/*
 * Steers a car toward a point by turning its position, heading and forward speed into steering and
 * pedal values; each call works from the present moment, with nothing kept between calls.
 */
#include "engine/auto_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The heading error, in degrees, that takes full steering lock.
constexpr float kFullLockAngle = 25;
// Below this speed the brake pedal would start reversing.
constexpr float kRolling = 0.5f;
}  // namespace

Vec3 AutoDriver::local(const VehicleController& car, Vec3 point) {
  const SceneObject& o = car.object();
  return o.rotation().inverse() * (point - o.position());
}

float AutoDriver::flatDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

DriveInput AutoDriver::toward(const VehicleController& car, Vec3 point, float speed) {
  Vec3 p = local(car, point);
  float angle = std::atan2(p.x, p.z) * kRadToDeg;
  DriveInput in;
  in.steering = std::clamp(angle / kFullLockAngle, -1.0f, 1.0f);
  float off = std::fabs(angle);
  // Slows for turns: at 20 m/s and 65 degrees off, 1 - 45/90 gives 10; the result stays at least 3
  // unless less was asked.
  if (off > 20) speed = std::min(speed, std::max(3.0f, speed * (1 - (off - 20) / 90)));
  float v = car.forwardSpeedMps();
  float error = speed - v;
  // From 0.3 below to 1 above the wanted speed the car coasts.
  if (error > 0.3f) {
    in.throttle = std::clamp(error / 3, 0.2f, 1.0f);
  } else if (error < -1 && v > kRolling) {
    in.brake = std::clamp(-error / 4, 0.1f, 1.0f);
  }
  return in;
}

DriveInput AutoDriver::stop(const VehicleController& car) {
  DriveInput in;
  if (car.forwardSpeedMps() > kRolling)
    in.brake = 1;
  else
    in.handbrake = 1;
  return in;
}

}  // namespace engine
