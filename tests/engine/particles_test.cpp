#include "engine/particles.h"

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace {

TEST(ParticleSystem, StreaksFallThroughTheBoxAlongForwardAndWrapAround) {
  engine::ClassRegistry registry;
  engine::registerEngineClasses(registry);
  engine::World world(registry);
  engine::SceneObject* rain = world.createObject("Rain");
  rain->setPosition({100, 22, 50});
  // Looking straight down, as the rain follower holds it above the car.
  rain->setEulerAngles({90, 0, 0});
  auto* p = rain->addComponent<engine::ParticleSystem>();
  p->size = {30, 20, 24};
  p->speed = 10;
  p->streakLength = 1;

  for (int i = 0; i < p->count; ++i) {
    engine::Vec3 head, tail;
    p->streak(i, 3.25, head, tail);
    // Inside the box: within its width around the object and between it and the ground.
    ASSERT_LE(std::fabs(head.x - 100), 15.01f);
    ASSERT_LE(std::fabs(head.z - 50), 10.01f);
    ASSERT_GE(head.y, -2.01f);
    ASSERT_LE(head.y, 22.01f);
    // The tail trails one streak length above the head.
    ASSERT_NEAR(tail.y - head.y, 1, 1e-3f);
    ASSERT_NEAR(tail.x, head.x, 1e-3f);

    // A moment later the drop is lower by speed x time, unless it wrapped back to the top.
    engine::Vec3 later, ignored;
    p->streak(i, 3.35, later, ignored);
    float fell = head.y - later.y;
    if (fell > 0)
      ASSERT_NEAR(fell, 1, 1e-3f);
    else
      ASSERT_NEAR(fell, 1 - 24, 1e-3f);
  }
  // The same index and time give the same place: nothing is kept between frames.
  engine::Vec3 a, b, ignored;
  p->streak(7, 12.5, a, ignored);
  p->streak(7, 12.5, b, ignored);
  EXPECT_EQ(a, b);
  world.shutdown();
}

}  // namespace
