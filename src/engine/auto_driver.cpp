#include "engine/auto_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The heading error, in degrees, that takes full steering lock.
constexpr float kFullLockAngle = 25;
// Up to this speed (m/s) the full lock may be used.
constexpr float kFullLockSpeed = 6;
// Below this speed the brake pedal would start reversing.
constexpr float kRolling = 0.5f;
// Degrees off the heading still driven at full speed, and metres per second for a point far off it.
constexpr float kStraightAngle = 10;
constexpr float kTurnSpeed = 3;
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
  // Less of the lock the faster the car goes, so that a late turn does not spin it.
  float v = car.forwardSpeedMps();
  float lock = std::clamp(kFullLockSpeed / std::max(1.0f, std::fabs(v)), 0.3f, 1.0f);
  in.steering = std::clamp(angle / kFullLockAngle, -lock, lock);
  // Turning hard at speed would slide the tyres: down to a walking pace for a point well off the heading.
  float off = std::fabs(angle);
  if (off > kStraightAngle)
    speed = std::min(speed, lerp(speed, kTurnSpeed, clamp01((off - kStraightAngle) / 50)));
  float error = speed - v;
  if (error > 0.3f) {
    // Little power while turning: a driven axle at full torque in a turn breaks away.
    in.throttle = std::clamp(error / 3, 0.2f, 1.0f) * (1 - 0.7f * std::fabs(in.steering));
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
