/*
 * Steers a traffic car from waypoint to waypoint, one decision per fixed step. Each step finds the
 * current target, moves on to the next number if that one is passed, then picks a speed from the
 * vehicles ahead and hands the controller a drive or stop input. Waypoints are matched by the
 * number in their names, not by their order among the children.
 */
#include "engine/traffic_car.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "engine/auto_driver.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr float kNearbyRefresh = 0.5f;
constexpr float kNearbyRange = 40;
// How far to each side of its heading a vehicle counts as ahead in the same lane.
constexpr float kLaneHalfWidth = 2.5f;
}  // namespace

int numberInName(const std::string& name) {
  auto first = std::find_if(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
  if (first == name.end()) return -1;
  long long n = 0;
  // "wp12b3" gives 12 and "007" gives 7. Checking the limit after each digit keeps n from
  // overflowing on long runs.
  for (auto it = first; it != name.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) {
    n = n * 10 + (*it - '0');
    if (n > INT_MAX) return -1;
  }
  return static_cast<int>(n);
}

void TrafficCar::reflect(ClassBuilder<TrafficCar>& c) {
  c.field("currentNode", &TrafficCar::currentNode)
      .field("path", &TrafficCar::path)
      .field("currentWay", &TrafficCar::currentWay)
      .field("streetSpeed", &TrafficCar::streetSpeed)
      .field("reachDistance", &TrafficCar::reachDistance)
      .field("followDistance", &TrafficCar::followDistance)
      .field("stopDistance", &TrafficCar::stopDistance);
}

SceneObject* TrafficCar::targetWaypoint() {
  SceneObject* w = way();
  if (currentNode < 0 || !w) return nullptr;
  // The cached target holds while node and way are unchanged, so renaming a waypoint goes
  // unnoticed until one of them changes. An empty target_ is searched for again on each call, and
  // a waypoint added later is found.
  if (target_ && targetNode_ == currentNode && targetWay_ == w) return target_.get();
  target_ = nullptr;
  targetNode_ = currentNode;
  targetWay_ = w;
  for (size_t i = 0; i < w->childCount(); ++i)
    if (numberInName(w->child(i)->name()) == currentNode) {
      target_ = w->child(i);
      warnedMissing_ = false;
      return target_.get();
    }
  // One warning per gap: the flag is cleared only when a search succeeds, otherwise each fixed
  // step would log again.
  if (!warnedMissing_) {
    warnedMissing_ = true;
    log().warning("TrafficCar on '" + object().path() + "': '" + w->path() + "' has no waypoint " +
                  std::to_string(currentNode) + "; the car stays parked.");
  }
  return nullptr;
}

// Needs a way with at least one numbered child; onFixedStep calls it only after a target was
// found, which ensures both. Gaps in the numbers are fine: from 3 among 1, 3 and 7 it goes to 7,
// then to 1.
void TrafficCar::advance() {
  SceneObject* w = way();
  int next = INT_MAX, lowest = INT_MAX;
  for (size_t i = 0; i < w->childCount(); ++i) {
    int n = numberInName(w->child(i)->name());
    if (n < 0) continue;
    lowest = std::min(lowest, n);
    if (n > currentNode) next = std::min(next, n);
  }
  currentNode = next != INT_MAX ? next : lowest;
}

float TrafficCar::speedBehindTraffic(VehicleController& self) {
  // nearbyAge_ starts huge, so the first call fills the list at once.
  nearbyAge_ += time().fixedDeltaTime();
  if (nearbyAge_ >= kNearbyRefresh) {
    nearbyAge_ = 0;
    nearby_.clear();
    Vec3 here = object().position();
    // Vehicles drive on bodies: the physics names those near without a walk through the whole scene.
    for (RigidBody* rb : world().physics().bodiesNear(here, kNearbyRange)) {
      auto* v = rb->object().component<VehicleController>();
      if (v && v != &self && AutoDriver::flatDistance(v->object().position(), here) < kNearbyRange)
        nearby_.emplace_back(v);
    }
  }
  float nearest = 1e9f;
  for (auto& ref : nearby_) {
    VehicleController* v = ref.get();
    // The list may be half a second old, so each vehicle is checked again for being gone or
    // inactive.
    if (!v || !v->object().activeInHierarchy()) continue;
    Vec3 p = AutoDriver::local(self, v->object().position());
    if (p.z > 0 && std::fabs(p.x) < kLaneHalfWidth) nearest = std::min(nearest, p.z);
  }
  if (nearest >= followDistance) return streetSpeed;
  float room = std::max(0.1f, followDistance - stopDistance);
  // With the default distances and speed, a vehicle 11 m ahead gives 10 * (11 - 6) / 10 = 5 m/s;
  // at 6 m or nearer it gives 0.
  return streetSpeed * clamp01((nearest - stopDistance) / room);
}

void TrafficCar::onFixedStep() {
  auto* car = component<VehicleController>();
  if (!car) return;
  car->inputEnabled = false;
  SceneObject* target = targetWaypoint();
  if (!target) {
    car->setDriveInput(AutoDriver::stop(*car));
    return;
  }
  // A waypoint reached, or one just missed and now beside or behind the car, is passed.
  Vec3 p = AutoDriver::local(*car, target->position());
  float d = std::hypot(p.x, p.z);
  // With reachDistance 3, a waypoint behind the car counts as passed within 6 m, so the car does
  // not circle back to it.
  if (d < reachDistance || (p.z < 0 && d < 2 * reachDistance)) {
    advance();
    target = targetWaypoint();
    if (!target) {
      car->setDriveInput(AutoDriver::stop(*car));
      return;
    }
  }
  float speed = speedBehindTraffic(*car);
  // Below 0.5 m/s the car brakes to a stand instead of creeping.
  car->setDriveInput(speed < 0.5f ? AutoDriver::stop(*car)
                                  : AutoDriver::toward(*car, target->position(), speed));
}

}  // namespace engine
