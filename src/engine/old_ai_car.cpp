#include "engine/old_ai_car.h"

#include <algorithm>
#include <cmath>

#include "engine/auto_driver.h"
#include "engine/navigation.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

namespace {
// Metres per second through a right-angle turn, and how fast the car may gain on that per metre before it.
constexpr float kCornerSpeed = 5;
constexpr float kCornerRamp = 0.8f;
// Held below kStuckSpeed for kStuckTime while asking to move, the car reverses for kBackOffTime.
constexpr float kStuckSpeed = 0.5f;
constexpr float kStuckTime = 1.5f;
constexpr float kBackOffTime = 1.5f;

bool within(const SceneObject* o, const SceneObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}
}  // namespace

void OldAiCar::reflect(ClassBuilder<OldAiCar>& c) {
  c.field("targetTag", &OldAiCar::targetTag)
      .field("cruiseSpeed", &OldAiCar::cruiseSpeed)
      .field("arriveDistance", &OldAiCar::arriveDistance)
      .field("cornerDistance", &OldAiCar::cornerDistance)
      .field("replanInterval", &OldAiCar::replanInterval)
      .method("setTargetTag", &OldAiCar::setTargetTag);
}

void OldAiCar::setTargetTag(std::string tag) {
  if (tag == targetTag) return;
  targetTag = std::move(tag);
  sincePlan_ = 1e9f;
}

void OldAiCar::plan() {
  sincePlan_ = 0;
  target_ = nullptr;
  corners_.clear();
  corner_ = 0;
  Vec3 here = object().position();
  float best = 1e30f;
  for (SceneObject* o : world().findAllWithTag(targetTag)) {
    if (within(o, object())) continue;
    float d = Vec3::distance(o->position(), here);
    if (d < best) {
      best = d;
      target_ = o;
    }
  }
  if (!target_) return;
  NavPath path = world().navigation().findPath(here, target_->position());
  // Off the mesh the car heads straight for the target rather than stand still.
  if (path.status != NavPathStatus::Invalid) corners_ = std::move(path.corners);
  corner_ = corners_.empty() ? 0 : 1;
}

float OldAiCar::cornerSpeed(Vec3 here) const {
  if (corner_ == 0 || corner_ + 1 >= corners_.size()) return cruiseSpeed;
  Vec3 in = corners_[corner_] - corners_[corner_ - 1], out = corners_[corner_ + 1] - corners_[corner_];
  in.y = out.y = 0;
  float turn = std::acos(std::clamp(Vec3::dot(in.normalized(), out.normalized()), -1.0f, 1.0f)) * kRadToDeg;
  if (turn < 30) return cruiseSpeed;
  float through = kCornerSpeed * std::clamp(90 / turn, 0.5f, 1.6f);
  float ahead = std::max(0.0f, AutoDriver::flatDistance(corners_[corner_], here) - cornerDistance);
  return std::min(cruiseSpeed, through + kCornerRamp * ahead);
}

void OldAiCar::onFixedStep() {
  auto* car = component<VehicleController>();
  if (!car) return;
  car->inputEnabled = false;
  const float dt = time().fixedDeltaTime();
  sincePlan_ += dt;
  if (sincePlan_ >= replanInterval) plan();
  SceneObject* target = target_.get();
  Vec3 here = object().position();
  if (!target || !target->activeInHierarchy() ||
      AutoDriver::flatDistance(target->position(), here) < arriveDistance) {
    stuck_ = backing_ = 0;
    car->setDriveInput(AutoDriver::stop(*car));
    return;
  }
  // A corner reached, or one just missed and now beside or behind the car, is passed.
  while (corner_ + 1 < corners_.size()) {
    Vec3 p = AutoDriver::local(*car, corners_[corner_]);
    float d = std::hypot(p.x, p.z);
    if (d >= cornerDistance && (p.z >= 0 || d >= 2 * cornerDistance)) break;
    ++corner_;
  }
  Vec3 aim = corner_ < corners_.size() ? corners_[corner_] : target->position();
  DriveInput in = AutoDriver::toward(*car, aim, cornerSpeed(here));
  if (backing_ > 0) {
    // Backing off: the brake pedal reverses, and the wheel turns the other way round.
    backing_ -= dt;
    in = DriveInput{};
    in.brake = 1;
    in.steering = -AutoDriver::toward(*car, aim, cruiseSpeed).steering;
  } else if (in.throttle > 0 && std::fabs(car->forwardSpeedMps()) < kStuckSpeed) {
    stuck_ += dt;
    if (stuck_ >= kStuckTime) {
      stuck_ = 0;
      backing_ = kBackOffTime;
    }
  } else {
    stuck_ = 0;
  }
  car->setDriveInput(in);
}

}  // namespace engine
