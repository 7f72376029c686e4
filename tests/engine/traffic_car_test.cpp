/*
 * Drives traffic cars along a tagged chain of waypoints and checks that they follow it, wait
 * behind a vehicle and stay parked when they have no usable node. Route builds the street, the
 * path and the cars; the tests then step the world at 50 steps a second and watch positions.
 * Waypoint numbers come from object names, so the last test covers that parsing alone.
 */
#include "engine/traffic_car.h"

#include <gtest/gtest.h>

#include "engine/auto_driver.h"
#include "street_fixture.h"

namespace {

using engine::Vec3;

// Six waypoints north along x = 0, the last one round a right-hand bend.
struct Route : enginetest::Street {
  // Set in the constructor and owned by the world.
  engine::SceneObject* path = nullptr;
  Route() {
    path = world->createObject("Path");
    const Vec3 points[6] = {{0, 0, -60}, {0, 0, -40}, {0, 0, -20}, {0, 0, 0}, {0, 0, 25}, {25, 0, 45}};
    for (int i = 0; i < 6; ++i) {
      engine::SceneObject* wp = world->createObject("Waypoint " + std::to_string(i), path);
      wp->setTag("Waypoint");
      wp->setPosition(points[i]);
    }
  }
  Vec3 waypoint(int i) { return path->child(static_cast<size_t>(i))->position(); }
  // A traffic car placed on waypoint `node` as the spawner places one.
  engine::TrafficCar* trafficCar(const std::string& name, Vec3 at, int node, bool onPath = true) {
    // Starts half a metre above the ground, so the car first drops onto its wheels; distances to
    // waypoints are therefore measured flat.
    engine::SceneObject* root = car(name, {at.x, 0.5f, at.z});
    root->setTag("AIvehicle");
    auto* t = root->addComponent<engine::TrafficCar>();
    t->currentNode = node;
    if (onPath) t->path = t->currentWay = path;
    return t;
  }
};

// A car with no path, node -1 or a node beyond the six waypoints must not move at all, rather than
// pick some other target.
TEST(TrafficCar, FollowsItsPathFromItsNodeOnAndStaysParkedWithoutOne) {
  struct Case {
    const char* what;
    int node;
    bool onPath;
    std::vector<int> reached;  // waypoints come within 3 m of, in order
  };
  const Case cases[] = {
      {"placed at node 3", 3, true, {4, 5}},
      {"node -1", -1, true, {}},
      {"no path object", 3, false, {}},
      {"a node the path does not have", 9, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Route r;
    engine::TrafficCar* t = r.trafficCar("Car", r.waypoint(3), c.node, c.onPath);
    engine::SceneObject& o = t->object();
    std::vector<int> reached;
    // Up to 25 seconds. A driving car ends the loop at its second waypoint, while a parked one is
    // watched for the whole time.
    for (int step = 0; step < 25 * 50 && reached.size() < 2; ++step) {
      r.world->step(0.02f);
      // Waypoint 3 is left out because the car starts on it, and a waypoint is noted once however
      // many steps the car spends near it.
      for (int i = 0; i < 6; ++i)
        if (engine::AutoDriver::flatDistance(o.position(), r.waypoint(i)) < 3 && i != 3 &&
            (reached.empty() || reached.back() != i))
          reached.push_back(i);
    }
    EXPECT_EQ(reached, c.reached);
    if (c.reached.empty()) {
      EXPECT_LT(engine::AutoDriver::flatDistance(o.position(), r.waypoint(3)), 0.01f);
    } else {
      // Past the highest-numbered waypoint the car carries on to the lowest.
      r.world->stepSeconds(2, 0.02f);
      EXPECT_EQ(t->currentNode, 0);
    }
  }
}

TEST(TrafficCar, SlowsAndStandsBehindAVehicleAheadAndGoesOnWhenItLeaves) {
  Route r;
  // Node -1 keeps the leader parked, 18 m ahead and short of waypoint 4 at z = 25, so the follower
  // cannot get there without passing it.
  engine::TrafficCar* leader = r.trafficCar("Leader", {0, 0, 18}, -1);
  engine::TrafficCar* follower = r.trafficCar("Follower", r.waypoint(3), 3);
  auto* car = follower->component<engine::VehicleController>();
  float closest = 1e9f;
  for (int step = 0; step < 10 * 50; ++step) {
    r.world->step(0.02f);
    closest = std::min(closest, Vec3::distance(follower->object().position(), leader->object().position()));
  }
  EXPECT_NEAR(car->forwardSpeedMps(), 0, 0.3f);
  // Distances run between the car roots, not the bumpers. The 2 m allow for overshoot while
  // braking.
  EXPECT_GT(closest, follower->stopDistance - 2);
  EXPECT_LT(closest, follower->followDistance);

  r.world->destroy(&leader->object());
  bool reached = false;
  for (int step = 0; step < 15 * 50 && !reached; ++step) {
    r.world->step(0.02f);
    reached = engine::AutoDriver::flatDistance(follower->object().position(), r.waypoint(4)) < 3;
  }
  EXPECT_TRUE(reached);
}

// A number too large for an int gives -1, the same as a name without digits.
TEST(TrafficCar, WaypointNumbersAreTheFirstDigitsOfTheName) {
  const std::pair<const char*, int> cases[] = {{"Waypoint 12", 12},
                                               {"WP3_7", 3},
                                               {"007", 7},
                                               {"Node", -1},
                                               {"Waypoint 2147483647", 2147483647},
                                               {"Waypoint 2147483648", -1},
                                               {"", -1}};
  for (auto& [name, number] : cases) EXPECT_EQ(engine::numberInName(name), number) << name;
}

}  // namespace
