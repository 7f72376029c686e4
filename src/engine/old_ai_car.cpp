#include "engine/old_ai_car.h"

#include "engine/auto_driver.h"
#include "engine/navigation.h"
#include "engine/world.h"

namespace engine {

namespace {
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

void OldAiCar::onFixedStep() {
  auto* car = component<VehicleController>();
  if (!car) return;
  car->inputEnabled = false;
  sincePlan_ += time().fixedDeltaTime();
  if (sincePlan_ >= replanInterval) plan();
  SceneObject* target = target_.get();
  if (!target || !target->activeInHierarchy() ||
      AutoDriver::flatDistance(target->position(), object().position()) < arriveDistance) {
    car->setDriveInput(AutoDriver::stop(*car));
    return;
  }
  Vec3 here = object().position();
  while (corner_ + 1 < corners_.size() && AutoDriver::flatDistance(corners_[corner_], here) < cornerDistance)
    ++corner_;
  Vec3 aim = corner_ < corners_.size() ? corners_[corner_] : target->position();
  car->setDriveInput(AutoDriver::toward(*car, aim, cruiseSpeed));
}

}  // namespace engine
