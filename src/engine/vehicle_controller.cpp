#include "engine/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "engine/world.h"

namespace engine {

namespace {
float pedal(const Input& input, const char* axis, Key a, Key b) {
  float v = std::clamp(input.axis(axis), -1.0f, 1.0f);
  if (v != 0) return v;
  return input.key(a) || input.key(b) ? 1.0f : 0.0f;
}

// Moves v toward zero by at most step without crossing it.
float towardZero(float v, float step) {
  return v > 0 ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
}
}  // namespace

void VehicleController::reflect(ClassBuilder<VehicleController>& c) {
  c.field("maxSpeed", &VehicleController::maxSpeed)
      .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
      .field("acceleration", &VehicleController::acceleration)
      .field("brakeDeceleration", &VehicleController::brakeDeceleration)
      .field("reverseAcceleration", &VehicleController::reverseAcceleration)
      .field("coastDeceleration", &VehicleController::coastDeceleration)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .field("steerFalloffSpeed", &VehicleController::steerFalloffSpeed)
      .field("wheelBase", &VehicleController::wheelBase)
      .field("idleRpm", &VehicleController::idleRpm)
      .field("maxRpm", &VehicleController::maxRpm)
      .field("gearCount", &VehicleController::gearCount)
      .field("inputEnabled", &VehicleController::inputEnabled)
      .field("lowBeam", &VehicleController::lowBeam);
}

RigidBody* VehicleController::body() const {
  return object().component<RigidBody>();
}

float VehicleController::forwardSpeedMps() const {
  RigidBody* rb = body();
  return rb ? Vec3::dot(rb->velocity, object().forward()) : 0.0f;
}

DriveInput VehicleController::readPlayerInput() const {
  const Input& input = world().input();
  DriveInput in;
  in.throttle = std::max(0.0f, pedal(input, "Throttle", Key::W, Key::UpArrow));
  in.brake = std::max(0.0f, pedal(input, "Brake", Key::S, Key::DownArrow));
  in.handbrake = std::max(0.0f, pedal(input, "Handbrake", Key::Space, Key::Space));
  in.steering = std::clamp(input.axis("Steering"), -1.0f, 1.0f);
  if (in.steering == 0) {
    if (input.key(Key::D) || input.key(Key::RightArrow)) in.steering += 1;
    if (input.key(Key::A) || input.key(Key::LeftArrow)) in.steering -= 1;
  }
  return in;
}

void VehicleController::onFixedStep() {
  drive(inputEnabled ? readPlayerInput() : driveInput_, world().time().fixedDeltaTime());
}

void VehicleController::drive(const DriveInput& in, float dt) {
  RigidBody* rb = body();
  if (!rb || dt <= 0) return;
  float v = forwardSpeedMps();
  brakeLights_ = in.brake > 0 || in.handbrake > 0;
  if (in.brake <= 0) brakeHolds_ = false;
  if (in.brake > 0 && v > 0) {
    brakeHolds_ = true;
    v = towardZero(v, brakeDeceleration * in.brake * dt);
  } else if (in.brake > 0 && !brakeHolds_) {
    // Pressed from a standstill or while rolling back, the brake pedal reverses, as on an automatic.
    v = std::max(-maxReverseSpeed, v - reverseAcceleration * in.brake * dt);
  } else if (in.brake > 0) {
    v = 0;
  } else if (in.throttle > 0 && v >= 0) {
    v = std::min(maxSpeed, v + acceleration * in.throttle * dt);
  } else if (in.throttle > 0) {
    v = towardZero(v, brakeDeceleration * in.throttle * dt);
  } else {
    v = towardZero(v, coastDeceleration * dt);
  }

  float lock = maxSteerAngle / (1 + std::fabs(v) / std::max(0.1f, steerFalloffSpeed));
  float steer = std::clamp(in.steering, -1.0f, 1.0f) * lock;
  if (steer != 0 && v != 0 && wheelBase > 0) {
    float yawRate = v / wheelBase * std::tan(steer * kDegToRad) * kRadToDeg;
    object().setRotation(Quat::axisAngle({0, 1, 0}, yawRate * dt) * object().rotation());
  }
  Vec3 f = object().forward();
  Vec3 flat = Vec3{f.x, 0, f.z}.normalized();
  rb->velocity = flat * v;
  updatePowertrain(v);
}

void VehicleController::updatePowertrain(float v) {
  float speed = std::fabs(v);
  if (speed < 0.05f) {
    gear_ = 0;
    rpm_ = idleRpm;
    return;
  }
  if (v < 0) {
    gear_ = -1;
    rpm_ = idleRpm + (maxRpm - idleRpm) * std::min(1.0f, speed / std::max(0.1f, maxReverseSpeed));
    return;
  }
  int gears = std::max(1, gearCount);
  float band = std::max(0.1f, maxSpeed) / static_cast<float>(gears);
  int g = std::min(gears - 1, static_cast<int>(speed / band));
  gear_ = g + 1;
  float within = std::min(1.0f, (speed - band * static_cast<float>(g)) / band);
  // Each upshift drops the revolutions to about half, as a real gearbox would.
  float low = g == 0 ? idleRpm : (idleRpm + maxRpm) / 2;
  rpm_ = low + (maxRpm - low) * within;
}

}  // namespace engine
