#include "engine/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

namespace {
float pedal(const Input& input, const char* axis, Key a, Key b) {
  float v = std::clamp(input.axis(axis), -1.0f, 1.0f);
  if (v != 0) return v;
  return input.key(a) || input.key(b) ? 1.0f : 0.0f;
}

bool finite(float f) {
  return std::isfinite(f);
}

constexpr float kRpmPerRadPerSecond = 60.0f / (2.0f * kPi);
constexpr float kWattsPerHorsePower = 745.7f;
// Below this speed (m/s) the vehicle counts as standing.
constexpr float kStanding = 0.3f;
// Share of a tyre's grip that drive and brakes may use, leaving the rest to hold the side.
constexpr float kTraction = 0.85f;
// What a closed throttle costs the engine (friction and pumping), as shares of its peak torque: so much just
// above idle, rising to the sum at the limiter.
constexpr float kEngineBrakeIdle = 0.04f;
constexpr float kEngineBrakeRise = 0.12f;

struct WheelName {
  const char* name;
  bool front, rear, left;
};
constexpr WheelName kCarWheels[] = {{"WheelFL", true, false, true},
                                    {"WheelFR", true, false, false},
                                    {"WheelRL", false, true, true},
                                    {"WheelRR", false, true, false}};
constexpr WheelName kBikeWheels[] = {{"WheelF", true, false, false}, {"WheelR", false, true, false}};
// A trailer has only the rear pair of a car's wheels.
constexpr const WheelName* kTrailerWheels = kCarWheels + 2;
}  // namespace

void VehicleController::reflect(ClassBuilder<VehicleController>& c) {
  c.field("maxTorque", &VehicleController::maxTorque)
      .field("horsePower", &VehicleController::horsePower)
      .field("idleRpm", &VehicleController::idleRpm)
      .field("maxRpm", &VehicleController::maxRpm)
      .field("peakTorqueRpm", &VehicleController::peakTorqueRpm)
      .field("gearCount", &VehicleController::gearCount)
      .field("firstGearRatio", &VehicleController::firstGearRatio)
      .field("topGearRatio", &VehicleController::topGearRatio)
      .field("reverseGearRatio", &VehicleController::reverseGearRatio)
      .field("finalDrive", &VehicleController::finalDrive)
      .field("shiftUpRpm", &VehicleController::shiftUpRpm)
      .field("shiftDownRpm", &VehicleController::shiftDownRpm)
      .field("shiftTime", &VehicleController::shiftTime)
      .field("brakeTorque", &VehicleController::brakeTorque)
      .field("handbrakeTorque", &VehicleController::handbrakeTorque)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .field("steerFalloffSpeed", &VehicleController::steerFalloffSpeed)
      .field("driveWheels", &VehicleController::driveWheels)
      .field("wheelRadius", &VehicleController::wheelRadius)
      .field("suspensionTravel", &VehicleController::suspensionTravel)
      .field("suspensionSag", &VehicleController::suspensionSag)
      .field("springStiffness", &VehicleController::springStiffness)
      .field("dampingRatio", &VehicleController::dampingRatio)
      .field("rideHeight", &VehicleController::rideHeight)
      .field("grip", &VehicleController::grip)
      .field("drag", &VehicleController::drag)
      .field("rollingResistance", &VehicleController::rollingResistance)
      .field("nitrousBoost", &VehicleController::nitrousBoost)
      .field("nitrousDuration", &VehicleController::nitrousDuration)
      .field("maxLean", &VehicleController::maxLean)
      .field("inputEnabled", &VehicleController::inputEnabled)
      .field("trailer", &VehicleController::trailer)
      .field("lowBeam", &VehicleController::lowBeam)
      .method("shiftUp", &VehicleController::shiftUp)
      .method("shiftDown", &VehicleController::shiftDown)
      .method("setGear", &VehicleController::setGear);
}

RigidBody* VehicleController::body() const {
  return object().component<RigidBody>();
}

float VehicleController::forwardSpeedMps() const {
  RigidBody* rb = body();
  return rb ? Vec3::dot(rb->velocity, object().forward()) : 0.0f;
}

int VehicleController::wheelsOnGround() const {
  return static_cast<int>(
      std::count_if(wheels_.begin(), wheels_.end(), [](const Wheel& w) { return w.contact; }));
}

std::string VehicleController::invalidReason() const {
  auto has = [&](const WheelName* first, const WheelName* last) {
    return std::all_of(first, last,
                       [&](const WheelName& n) { return object().childNamed(n.name) != nullptr; });
  };
  bool car = has(std::begin(kCarWheels), std::end(kCarWheels));
  bool bike = has(std::begin(kBikeWheels), std::end(kBikeWheels));
  if (trailer && !has(kTrailerWheels, std::end(kCarWheels)))
    return "a trailer needs its rear wheels (children \"WheelRL\" and \"WheelRR\")";
  if (!trailer && !car && !bike)
    return "no wheels (children \"WheelFL\", \"WheelFR\", \"WheelRL\", \"WheelRR\", or \"WheelF\" and "
           "\"WheelR\")";
  for (float f : {suspensionTravel, suspensionSag, maxTorque, horsePower, idleRpm, maxRpm, firstGearRatio,
                  topGearRatio, reverseGearRatio, finalDrive, grip})
    if (!finite(f) || !(f > 0)) return "wheel, engine and gearbox values must be positive and finite";
  for (float f : {wheelRadius, brakeTorque, handbrakeTorque, maxSteerAngle, steerFalloffSpeed,
                  springStiffness, dampingRatio, rideHeight, drag, rollingResistance, nitrousBoost,
                  nitrousDuration, shiftTime, maxLean, shiftUpRpm, shiftDownRpm, peakTorqueRpm})
    if (!finite(f) || f < 0) return "vehicle values must be finite and not negative";
  if (suspensionSag >= suspensionTravel) return "suspensionSag must be less than suspensionTravel";
  if (maxRpm <= idleRpm) return "maxRpm must be above idleRpm";
  if (gearCount < 1) return "gearCount must be at least 1";
  return {};
}

void VehicleController::findWheels() {
  wheelsSearched_ = true;
  wheels_.clear();
  bike_ = !trailer && !object().childNamed("WheelFL") && object().childNamed("WheelF");
  auto add = [&](const WheelName& n) {
    SceneObject* v = object().childNamed(n.name);
    if (!v) return;
    Wheel w;
    w.visual = v;
    w.rest = v->localPosition();
    w.restTurn = v->localRotation();
    w.radius = wheelRadius > 0 ? wheelRadius : std::max(0.1f, w.rest.y);
    w.front = n.front;
    w.rear = n.rear;
    w.left = n.left;
    w.springLength = suspensionTravel - suspensionSag;
    wheels_.push_back(w);
  };
  const WheelName* first = bike_     ? std::begin(kBikeWheels)
                           : trailer ? kTrailerWheels
                                     : std::begin(kCarWheels);
  const WheelName* last = bike_ ? std::end(kBikeWheels) : std::end(kCarWheels);
  for (const WheelName* n = first; n != last; ++n) add(*n);
  radius_ = 0;
  float front = 0, rear = 0;
  for (auto& w : wheels_) {
    radius_ += w.radius / static_cast<float>(wheels_.size());
    (w.front ? front : rear) = w.rest.z;
  }
  wheelBase_ = std::max(0.5f, std::fabs(front - rear));
  if (SceneObject* b = object().childNamed("Body")) {
    bodyVisual_ = b;
    bodyRestTurn_ = b->localRotation();
  }
}

void VehicleController::onStart() {
  // Without a body there is nothing to simulate: the vehicle only carries readings that code sets.
  std::string reason = body() ? invalidReason() : std::string();
  if (!reason.empty()) {
    log().error("VehicleController on '" + object().path() + "': " + reason + "; left out of the simulation");
    reported_ = true;
    return;
  }
  findWheels();
}

DriveInput VehicleController::readPlayerInput() const {
  const Input& input = world().input();
  DriveInput in;
  in.throttle = std::max(0.0f, pedal(input, "Throttle", Key::W, Key::UpArrow));
  in.brake = std::max(0.0f, pedal(input, "Brake", Key::S, Key::DownArrow));
  in.handbrake = std::max(0.0f, pedal(input, "Handbrake", Key::Space, Key::Space));
  in.nitrous = std::max(0.0f, pedal(input, "Nitrous", Key::LeftShift, Key::RightShift));
  in.steering = std::clamp(input.axis("Steering"), -1.0f, 1.0f);
  if (in.steering == 0) {
    if (input.key(Key::D) || input.key(Key::RightArrow)) in.steering += 1;
    if (input.key(Key::A) || input.key(Key::LeftArrow)) in.steering -= 1;
  }
  return in;
}

void VehicleController::onFixedStep() {
  if (trailer)
    current_ = {};
  else
    current_ = inputEnabled ? readPlayerInput() : driveInput_;
}

void VehicleController::setReadings(float throttle, float slip, float impact) {
  auto unit = [](float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; };
  throttle_ = unit(throttle);
  slip_ = unit(slip);
  noteImpact(unit(impact));
}

void VehicleController::noteImpact(float impact) {
  if (impact > 0 && impact_ <= 0) {
    ++contacts_;
    lastContact_ = 0;
  }
  if (impact > 0) lastContact_ = std::max(lastContact_, impact);
  impact_ = impact;
}

void VehicleController::shiftUp() {
  setGear(gear_ + 1);
}

void VehicleController::shiftDown() {
  setGear(gear_ - 1);
}

void VehicleController::setGear(int g) {
  gear_ = std::clamp(g, -1, std::max(1, gearCount));
}

float VehicleController::gearRatio(int g) const {
  if (g < 0) return reverseGearRatio;
  if (g == 0) return 0;
  if (gearCount <= 1) return firstGearRatio;
  float t = static_cast<float>(std::min(g, gearCount) - 1) / static_cast<float>(gearCount - 1);
  return firstGearRatio * std::pow(topGearRatio / firstGearRatio, t);
}

float VehicleController::engineTorque(float rpm) const {
  if (rpm >= maxRpm) return 0;
  float peak = std::clamp(peakTorqueRpm, idleRpm, maxRpm);
  float curve = rpm < peak ? 0.7f + 0.3f * std::max(0.0f, rpm) / peak
                           : 1.0f - 0.25f * (rpm - peak) / std::max(1.0f, maxRpm - peak);
  float torque = maxTorque * curve;
  float omega = std::max(rpm, idleRpm) / kRpmPerRadPerSecond;
  return std::min(torque, horsePower * kWattsPerHorsePower / omega);
}

// Picks the gear from the pedals and the speed, then the revolutions that gear gives.
void VehicleController::updateGearbox(float v, const DriveInput& in, float dt) {
  float wheelRpm = std::fabs(v) / radius_ * kRpmPerRadPerSecond;
  bool automatic = transmission_ == TransmissionType::Automatic ||
                   transmission_ == TransmissionType::AutomaticSequential ||
                   transmission_ == TransmissionType::ContinuouslyVariable;
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  if (automatic) {
    bool standing = std::fabs(v) < kStanding;
    if (gear_ > 0 && standing && in.brake > 0 && !brakeHolds_ && in.throttle <= 0) gear_ = -1;
    if (gear_ < 0 && standing && in.throttle > 0 && in.brake <= 0) gear_ = 1;
    if (gear_ == 0 && in.throttle > 0) gear_ = 1;
    if (gear_ == 0 && standing && in.brake > 0 && !brakeHolds_) gear_ = -1;
    // Rolling forward takes it out of reverse; out of neutral only the throttle does, so that a vehicle
    // nobody drives is pushed or towed freely.
    if (gear_ < 0 && v > kStanding) gear_ = 1;
    if (gear_ > 0 && standing && in.throttle <= 0 && in.brake <= 0 && gear_ == 1) gear_ = 0;
    if (transmission_ == TransmissionType::ContinuouslyVariable) {
      if (gear_ > 1) gear_ = 1;
    } else if (gear_ > 0) {
      bool sequential = transmission_ == TransmissionType::AutomaticSequential;
      float rpmNow = wheelRpm * gearRatio(gear_) * finalDrive;
      // Coasting, the box takes a taller gear early and lets the revolutions fall low before it shifts
      // down, so that a released car rolls on rather than being held back in a low gear.
      bool coasting = in.throttle <= 0 && in.brake <= 0;
      float upRpm = coasting ? std::min(shiftUpRpm, shiftDownRpm * 1.25f) : shiftUpRpm;
      float downRpm = coasting ? std::min(shiftDownRpm, idleRpm * 1.9f) : shiftDownRpm;
      if (!sequential || shiftTimer_ <= 0) {
        if (rpmNow > upRpm && gear_ < gearCount) {
          ++gear_;
          shiftTimer_ = shiftTime;
        } else if (rpmNow < downRpm && gear_ > 1) {
          --gear_;
          shiftTimer_ = shiftTime;
        }
      }
    }
  }
  float pedalIn = gear_ < 0 && automatic ? in.brake : in.throttle;
  if (gear_ == 0) {
    rpm_ = idleRpm + (maxRpm - idleRpm) * 0.6f * pedalIn;
    return;
  }
  float ratio = gearRatio(gear_);
  if (transmission_ == TransmissionType::ContinuouslyVariable && gear_ > 0) {
    // The belt keeps the engine near its strongest revolutions while the pedal is down.
    float target = idleRpm + (peakTorqueRpm - idleRpm) * std::max(0.3f, pedalIn);
    float lo = gearRatio(gearCount), hi = gearRatio(1);
    ratio = wheelRpm > 1 ? std::clamp(target / (wheelRpm * finalDrive), lo, hi) : hi;
  }
  float rpm = wheelRpm * ratio * finalDrive;
  // A slipping clutch keeps the engine running when pulling away.
  float launch = idleRpm + (std::min(maxRpm, 3000.0f) - idleRpm) * pedalIn;
  rpm_ = std::clamp(std::max(rpm, std::abs(gear_) == 1 ? launch : idleRpm), idleRpm, maxRpm);
  rpmRatio_ = ratio;
}

void VehicleController::beforePhysicsStep(float dt) {
  RigidBody* rb = body();
  if (reported_ || !rb || !rb->simulated() || dt <= 0) return;
  if (!wheelsSearched_) findWheels();
  if (wheels_.empty()) return;
  const DriveInput& in = current_;
  SceneObject& o = object();
  const Quat q = o.rotation();
  const Vec3 up = q * Vec3{0, 1, 0};
  const Vec3 fwd = q * Vec3{0, 0, 1};
  const Vec3 g = world().physics().gravity();
  const float v = Vec3::dot(rb->velocity, fwd);
  const float n = static_cast<float>(wheels_.size());

  // What hit the body since the last step beyond gravity and the wheels: a thud when large.
  noteImpact(std::clamp((Vec3::distance(rb->velocity, lastVelocity_) - 3.0f) / 10.0f, 0.0f, 1.0f));

  if (in.brake <= 0) brakeHolds_ = false;
  if (in.brake > 0 && v > kStanding && gear_ >= 0) brakeHolds_ = true;
  // A trailer has no engine: its revolutions and gear stay 0.
  if (!trailer) updateGearbox(v, in, dt);
  bool automatic = transmission_ != TransmissionType::Manual && transmission_ != TransmissionType::External;
  float drivePedal = gear_ < 0 && automatic ? in.brake : in.throttle;
  float brakePedal = gear_ < 0 && automatic ? in.throttle : in.brake;
  if (gear_ == 0 && automatic) brakePedal = std::max(brakePedal, in.brake);
  brakeLights_ = brakePedal > 0 || in.handbrake > 0;

  bool burning = in.nitrous > 0 && nitrous_ > 0 && drivePedal > 0;
  if (burning) nitrous_ = std::max(0.0f, nitrous_ - dt / std::max(0.1f, nitrousDuration));
  throttle_ = drivePedal;
  float driveForce = 0;
  if (gear_ != 0 && drivePedal > 0 && shiftTimer_ <= 0.5f * shiftTime) {
    float torque = engineTorque(rpm_) * drivePedal * (burning ? 1 + nitrousBoost : 1.0f);
    driveForce = torque * rpmRatio_ * finalDrive * 0.9f / radius_ * (gear_ < 0 ? -1.0f : 1.0f);
  }
  // Off the throttle, an engine in gear holds the car back, through the gears like its drive and harder the
  // faster the wheels turn it; below idle the clutch has let go, and mid-shift nothing is engaged.
  if (!trailer && gear_ != 0 && drivePedal <= 0 && shiftTimer_ <= 0.5f * shiftTime && radius_ > 0) {
    float turned = std::fabs(v) / radius_ * kRpmPerRadPerSecond * rpmRatio_ * finalDrive;
    if (turned > idleRpm) {
      float rise = std::min(1.0f, (turned - idleRpm) / (maxRpm - idleRpm));
      float torque = maxTorque * (kEngineBrakeIdle + kEngineBrakeRise * rise);
      driveForce -= std::copysign(torque * rpmRatio_ * finalDrive / radius_, v);
    }
  }

  // Steering lock narrows with speed, and never asks for more side grip than the tyres have.
  float lock = maxSteerAngle / (1 + std::fabs(v) / std::max(0.1f, steerFalloffSpeed));
  if (std::fabs(v) > 1)
    lock = std::min(lock, std::atan(0.8f * grip * 9.81f * wheelBase_ / (v * v)) * kRadToDeg);
  float steer = std::clamp(in.steering, -1.0f, 1.0f) * lock;

  // Suspension: a ray per wheel from the top of its travel.
  float mass = rb->mass;
  float k = springStiffness > 0 ? springStiffness : mass * 9.81f / (n * suspensionSag);
  float c = 2 * dampingRatio * std::sqrt(k * mass / n);
  struct Contact {
    Vec3 point, normal;
  };
  std::vector<Contact> contacts(wheels_.size());
  int driven = 0;
  for (size_t i = 0; i < wheels_.size(); ++i) {
    Wheel& w = wheels_[i];
    w.steer = w.front ? steer : 0;
    Vec3 top = o.transformPoint(w.rest + Vec3{0, suspensionTravel - suspensionSag - rideHeight, 0});
    RaycastHit hit;
    bool was = w.contact;
    w.contact = world().physics().raycast(top, top - up * (suspensionTravel + w.radius), rb, hit);
    if (!w.contact) {
      w.compression = 0;
      w.springLength = suspensionTravel;
      w.load = 0;
      continue;
    }
    w.springLength = std::max(0.0f, hit.distance - w.radius);
    float compression = suspensionTravel - w.springLength;
    float speed = was ? (compression - w.compression) / dt : 0.0f;
    w.compression = compression;
    float force = std::max(0.0f, k * compression + c * speed);
    w.load = force;
    contacts[i] = {hit.point, hit.normal};
    rb->applyImpulse(up * (force * dt), hit.point);
    bool drives = driveWheels == 2 || (driveWheels == 1 ? w.front : w.rear);
    if (drives) ++driven;
  }

  // Grip: drive, brakes and the side hold of each wheel in contact, solved a few times over all wheels
  // so that they share the load; gravity's pull of this step is part of what they hold against.
  float slip = 0;
  std::vector<float> along(wheels_.size(), 0), side(wheels_.size(), 0);
  std::vector<Vec3> ahead(wheels_.size()), across(wheels_.size());
  for (size_t i = 0; i < wheels_.size(); ++i) {
    Wheel& w = wheels_[i];
    if (!w.contact) continue;
    const Vec3 nrm = contacts[i].normal;
    Vec3 heading = Quat::axisAngle(up, w.steer) * fwd;
    ahead[i] = (heading - nrm * Vec3::dot(heading, nrm)).normalized();
    across[i] = Vec3::cross(nrm, ahead[i]).normalized();
  }
  auto brakeOf = [&](const Wheel& w) {
    float share = wheels_.size() == 2 ? 1.0f : 2.0f;
    float b = brakePedal * brakeTorque / share / w.radius;
    if (w.rear) b += in.handbrake * handbrakeTorque / share / w.radius;
    return b;
  };
  bool holding = brakeHolds_ && brakePedal > 0;
  // Drive and rolling resistance first, on every wheel alike, so that going straight stays straight.
  for (size_t i = 0; i < wheels_.size(); ++i) {
    Wheel& w = wheels_[i];
    if (!w.contact || brakeOf(w) > 0 || holding) continue;
    float limit = grip * w.load * dt;
    bool drives = driveWheels == 2 || (driveWheels == 1 ? w.front : w.rear);
    float push = drives && driven > 0 ? driveForce / static_cast<float>(driven) * dt : 0.0f;
    float rel = Vec3::dot(rb->velocity, ahead[i]);
    if (std::fabs(rel) > 0.05f) push -= std::copysign(rollingResistance * w.load * dt, rel);
    // Traction control keeps some grip for the side, so that too much torque spins the wheels, not the car.
    float traction = kTraction * limit;
    if (std::fabs(push) > traction) slip = 1.0f;
    along[i] = std::clamp(push, -traction, traction);
  }
  for (size_t i = 0; i < wheels_.size(); ++i)
    if (along[i] != 0) rb->applyImpulse(ahead[i] * along[i], contacts[i].point);
  for (int iter = 0; iter < 4; ++iter) {
    for (size_t i = 0; i < wheels_.size(); ++i) {
      Wheel& w = wheels_[i];
      if (!w.contact) continue;
      const Vec3 f = ahead[i], s = across[i], p = contacts[i].point;
      float limit = grip * w.load * dt;
      float brake = brakeOf(w);
      if (brake > 0 || holding) {
        // The brakes stop short of locking a rolling wheel; a held or handbraked one may slide.
        float maxBrake =
            holding ? limit : std::min(w.rear && in.handbrake > 0 ? limit : kTraction * limit, brake * dt);
        float inv = rb->inverseMassAt(p, f);
        float rel = Vec3::dot(rb->pointVelocity(p), f) + Vec3::dot(g, f) * dt;
        float total = std::clamp(along[i] - rel / std::max(inv, 1e-6f), -maxBrake, maxBrake);
        rb->applyImpulse(f * (total - along[i]), p);
        along[i] = total;
      }
      float sideLimit = std::sqrt(std::max(0.0f, limit * limit - along[i] * along[i]));
      if (w.rear && in.handbrake > 0) sideLimit *= 0.4f;
      float inv = rb->inverseMassAt(p, s);
      float rel = Vec3::dot(rb->pointVelocity(p), s) + Vec3::dot(g, s) * dt;
      float total = std::clamp(side[i] - rel / std::max(inv, 1e-6f), -sideLimit, sideLimit);
      if (iter == 3 && std::fabs(total) >= sideLimit && std::fabs(rel) > 1.0f)
        slip = std::max(slip, std::min(1.0f, std::fabs(rel) / 5.0f));
      rb->applyImpulse(s * (total - side[i]), p);
      side[i] = total;
    }
  }
  slip_ = slip;

  // Air drag at the centre of mass.
  Vec3 com = rb->worldCenterOfMass();
  Vec3 vel = rb->pointVelocity(com);
  rb->applyImpulse(vel * (-drag * vel.length() * dt), com);

  // A motorcycle is held upright by its rider and leans into the turn it makes.
  if (isMotorcycle()) {
    Vec3 right = q * Vec3{1, 0, 0};
    // Roll rate about the forward axis (v(com + up) - v(com) = w x up, whose side part is -w.fwd).
    float rollRate = -Vec3::dot(rb->pointVelocity(com + up) - rb->pointVelocity(com), right);
    float rollError = Vec3::dot(Vec3::cross(up, {0, 1, 0}), fwd);
    float invRoll = rb->inverseMassAt(com + up, right) - 1 / mass;
    if (invRoll > 1e-6f) rb->applyAngularImpulse(fwd * ((rollError * 0.3f / dt - rollRate) / invRoll));
    float yawRate = Vec3::dot(rb->angularVelocity, up);
    float target = std::atan2(v * yawRate, 9.81f) * kRadToDeg;
    lean_ += (std::clamp(target, -maxLean, maxLean) - lean_) * std::min(1.0f, dt * 6);
  }

  // Spin of the wheels and the body's sway for drawing.
  for (auto& w : wheels_) w.spin = std::fmod(w.spin + v / radius_ * dt * kRadToDeg, 360.0f);
  Vec3 accel = (rb->velocity - lastVelocity_) / dt;
  pitch_ += (std::clamp(-Vec3::dot(accel, fwd) * 0.3f, -3.0f, 3.0f) - pitch_) * std::min(1.0f, dt * 5);
  roll_ +=
      (std::clamp(Vec3::dot(accel, q * Vec3{1, 0, 0}) * 0.3f, -3.0f, 3.0f) - roll_) * std::min(1.0f, dt * 5);
  lastVelocity_ = rb->pointVelocity(com) + g * dt;
}

void VehicleController::onFrame() {
  for (auto& w : wheels_) {
    SceneObject* v = w.visual.get();
    if (!v) continue;
    float drop = suspensionTravel - suspensionSag - rideHeight - w.springLength;
    v->setLocalPosition(w.rest + Vec3{0, drop, 0});
    v->setLocalRotation(w.restTurn * Quat::axisAngle({0, 1, 0}, w.steer) *
                        Quat::axisAngle({1, 0, 0}, w.spin));
  }
  if (SceneObject* b = bodyVisual_.get()) {
    float roll = isMotorcycle() ? -lean_ : roll_;
    b->setLocalRotation(bodyRestTurn_ * Quat::axisAngle({0, 0, 1}, roll) *
                        Quat::axisAngle({1, 0, 0}, pitch_));
  }
}

}  // namespace engine
