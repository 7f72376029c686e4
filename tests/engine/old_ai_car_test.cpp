/*
 * Lets an OldAiCar drive at a tagged object on the far side of a building and checks that it
 * arrives, keeps its centre out of the footprint and picks the nearer of two targets. With a tag
 * that no object carries it must stay where it was put.
 */
#include "engine/old_ai_car.h"

#include <gtest/gtest.h>

#include "engine/auto_driver.h"
#include "street_fixture.h"

namespace {

using engine::Vec3;

TEST(OldAiCar, ChasesTheNearestObjectWithItsTagRoundABuildingAndIdlesOnNothing) {
  struct Case {
    const char* tag;
    bool reaches;
  };
  const Case cases[] = {{"Player", true}, {"Nothing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    enginetest::Street s;
    s.building("Block", 0, 0, 20, 20);
    engine::SceneObject* player = s.world->createObject("Player");
    player->setTag("Player");
    player->setPosition({0, 0.5f, 32});
    // A second target farther off, which the car must leave alone.
    engine::SceneObject* far = s.world->createObject("FarPlayer");
    far->setTag("Player");
    far->setPosition({-55, 0.5f, 55});
    engine::SceneObject* police = s.car("Police", {0, 0.5f, -32});
    police->setTag("Cop");
    auto* ai = police->addComponent<engine::OldAiCar>();
    ai->setTargetTag(c.tag);

    bool insideBuilding = false;
    bool reached = false;
    // 40 * 50 steps of 0.02 s make 40 simulated seconds. The loop ends early on arrival, so the
    // case without a target runs all 2000 steps.
    for (int step = 0; step < 40 * 50 && !reached; ++step) {
      s.world->step(0.02f);
      Vec3 p = police->position();
      // Once set the flag stays set, so a single step inside the block fails the case even if the
      // car comes out again.
      insideBuilding = insideBuilding || (std::fabs(p.x) < 10 && std::fabs(p.z) < 10);
      reached = engine::AutoDriver::flatDistance(p, player->position()) < ai->arriveDistance + 2;
    }
    EXPECT_EQ(reached, c.reaches);
    EXPECT_FALSE(insideBuilding);
    if (!c.reaches) {
      EXPECT_EQ(ai->target(), nullptr);
      EXPECT_LT(engine::AutoDriver::flatDistance(police->position(), {0, 0, -32}), 0.01f);
      continue;
    }
    EXPECT_EQ(ai->target(), player);
    // Called off, the car comes to a stand where it is.
    ai->setTargetTag("Nothing");
    s.world->stepSeconds(4, 0.02f);
    EXPECT_NEAR(police->component<engine::VehicleController>()->forwardSpeedMps(), 0, 0.1f);
  }
}

}  // namespace
