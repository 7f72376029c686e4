#pragma once
// A car of the city traffic: it drives along a path of waypoints, the children of its current way numbered by
// the digits in their names, from its current node on, at street speed, and slows and stops behind a vehicle
// ahead of it. After the highest-numbered waypoint it goes on to the lowest: paths run round the blocks. With
// node -1 (or no path) it stays parked. It drives the vehicle controller on its own object, never the
// player's input. Content convention: the car's root is tagged "AIvehicle" and its colliders "Bot".
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace engine {

class VehicleController;

class TrafficCar : public Behaviour {
 public:
  int currentNode = -1;
  // The waypoint network the car belongs to, and the path whose waypoints it follows now (empty: `path`).
  Ref<SceneObject> path;
  Ref<SceneObject> currentWay;
  // Metres per second and metres.
  float streetSpeed = 10;
  // A waypoint counts as passed this close.
  float reachDistance = 3;
  // A vehicle ahead nearer than followDistance slows the car; at stopDistance it stands.
  float followDistance = 16;
  float stopDistance = 6;

  // The waypoint the car drives to now; nullptr while parked.
  SceneObject* targetWaypoint();

  void onFixedStep() override;
  static void reflect(ClassBuilder<TrafficCar>& c);

 private:
  SceneObject* way() const { return currentWay ? currentWay.get() : path.get(); }
  // The waypoint after the current one, going round to the lowest number after the highest.
  void advance();
  float speedBehindTraffic(VehicleController& self);

  Ref<SceneObject> target_;
  int targetNode_ = -1;
  const SceneObject* targetWay_ = nullptr;
  bool warnedMissing_ = false;
  // Vehicles near enough to matter, refreshed a few times a second rather than searched every step.
  std::vector<Ref<VehicleController>> nearby_;
  float nearbyAge_ = 1e9f;
};

// The number carried by a name: its first run of decimal digits, or -1 when it has none or it is too large.
int numberInName(const std::string& name);

}  // namespace engine
