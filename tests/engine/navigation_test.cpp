#include "engine/navigation.h"

#include <gtest/gtest.h>

#include "engine/nav_agent.h"
#include "street_fixture.h"

namespace {

using engine::NavPathStatus;
using engine::Vec3;

float flatDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// The agent stands south of a building; a walled yard to the east has no way in.
struct Town : enginetest::Street {
  engine::SceneObject* agentObject = nullptr;
  engine::NavAgent* agent = nullptr;
  Town() {
    building("Block", 0, 0, 20, 20);
    solid("YardWest", {30, 2, 40}, {1, 4, 20});
    solid("YardEast", {50, 2, 40}, {1, 4, 20});
    solid("YardSouth", {40, 2, 30}, {21, 4, 1});
    solid("YardNorth", {40, 2, 50}, {21, 4, 1});
    agentObject = world->createObject("Agent");
    agentObject->setPosition({0, 0.5f, -30});
    agent = agentObject->addComponent<engine::NavAgent>();
    agent->setUpdatePosition(false);
    agent->setUpdateRotation(false);
  }
};

TEST(Navigation, PathsAroundBuildingsAndToPlacesThatCannotBeReached) {
  Town t;
  struct Case {
    const char* what;
    Vec3 destination;
    bool complete;
  };
  const Case cases[] = {
      {"behind the building", {0, 0, 30}, true},
      {"beside a wall, inside the band the car's width keeps clear", {0, 0, -10.6f}, true},
      {"inside the building", {0, 0, 0}, false},
      {"inside the walled yard", {40, 0, 40}, false},
      {"far outside the map", {500, 0, 500}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.agent->setDestination(c.destination);
    const engine::NavPath& path = t.agent->path();
    EXPECT_EQ(path.status == NavPathStatus::Complete, c.complete);
    if (!c.complete) continue;
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(flatDistance(path.corners.front(), t.agentObject->position()), 0.5f);
    EXPECT_LT(flatDistance(path.corners.back(), c.destination), 2.5f);
  }
  // The way behind the building turns round its corner, never through it, and the agent itself stays put.
  t.agent->setDestination({0, 0, 30});
  const auto& corners = t.agent->path().corners;
  ASSERT_GE(corners.size(), 3u);
  for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_GT(std::fabs(corners[i].x), 10.0f);
  EXPECT_EQ(t.agentObject->position(), (Vec3{0, 0.5f, -30}));
  // A yard with no way in still gives a way to its wall, marked partial.
  t.agent->setDestination({40, 0, 40});
  EXPECT_EQ(t.agent->path().status, NavPathStatus::Partial);
  EXPECT_FALSE(t.agent->path().corners.empty());
  EXPECT_TRUE(t.world->log().texts(engine::LogLevel::Error).empty());
}

TEST(Navigation, TheMeshFollowsTheSolidCollidersOnly) {
  Town t;
  // Triggers, colliders a rigid body carries and switched-off colliders are no walls.
  t.solid("Zone", {0, 2, -20}, {60, 4, 1})->component<engine::BoxCollider>()->isTrigger = true;
  t.car("Parked", {-20, 0.5f, -20});
  // Broken boxes are left out rather than spoil the mesh.
  t.solid("Flat", {-20, 2, -20}, {0, 4, 30});
  t.solid("Inside out", {20, 2, -20}, {-5, 4, 30});
  t.solid("Not a number", {0, 2, -20}, {NAN, 4, 4});
  t.world->step(0.02f);
  t.agent->setDestination({0, 0, -15});
  EXPECT_EQ(t.agent->path().status, NavPathStatus::Complete);
  EXPECT_EQ(t.agent->path().corners.size(), 2u);

  // A wall that shuts the agent in, once the mesh is built again.
  t.solid("Wall", {0, 2, -25}, {118, 4, 1});
  t.world->navigation().invalidate();
  t.agent->setDestination({0, 0, 30});
  EXPECT_NE(t.agent->path().status, NavPathStatus::Complete);
}

TEST(Navigation, NoSolidGeometryGivesInvalidPathsAndOneErrorLine) {
  enginetest::TestWorld w;
  auto* agent = w->createObject("Agent")->addComponent<engine::NavAgent>();
  EXPECT_EQ(agent->path().status, NavPathStatus::Invalid);
  agent->setDestination({10, 0, 10});
  agent->setDestination({20, 0, 10});
  EXPECT_EQ(agent->path().status, NavPathStatus::Invalid);
  EXPECT_TRUE(agent->path().corners.empty());
  EXPECT_EQ(w->log().texts(engine::LogLevel::Error),
            std::vector<std::string>{"The navigation mesh could not be built: there is no solid geometry."});
}

}  // namespace
