#include "desktop/vehicle_tones.h"

#include <gtest/gtest.h>

#include <cmath>

#include "desktop/listening.h"
#include "engine/engine_fixture.h"

using desktop::ToneMixer;
using desktop::VehicleTones;
using desktoptest::Heard;
using desktoptest::listen;
using enginetest::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = desktoptest::kListenRate;

// A vehicle without a body, whose readings the test sets as a driven one's steps would leave them.
struct Fixture {
  TestWorld world;
  ToneMixer mixer{kRate};
  VehicleTones tones;
  engine::VehicleController* car = nullptr;

  Fixture() {
    car = world->createObject("Car")->addComponent<engine::VehicleController>();
    car->setEngineRpm(1000);
  }
  void frame() {
    world->step(kFrame);
    tones.update(*world, mixer);
  }
  // The engine alone, once its volume has glided to where the readings put it.
  Heard engine(float rpm, float throttle) {
    car->setEngineRpm(rpm);
    car->setReadings(throttle, 0, 0);
    frame();
    listen(mixer, 0.02f);
    return listen(mixer, 0.1f);
  }
};

TEST(VehicleTones, TheEnginesPitchFollowsTheRevolutionsAndItsVolumeTheThrottle) {
  Fixture f;
  Heard idle = f.engine(800, 0);
  Heard revving = f.engine(4000, 0);
  Heard redLine = f.engine(7000, 0);
  EXPECT_GT(idle.crossings, 3) << "an idling engine is heard";
  EXPECT_GT(revving.crossings, idle.crossings + 5);
  EXPECT_GT(redLine.crossings, revving.crossings + 5);
  EXPECT_NEAR(redLine.peak, idle.peak, 0.01f) << "revolutions alone do not make it louder";

  Heard floored = f.engine(4000, 1);
  EXPECT_NEAR(floored.crossings, revving.crossings, 1) << "the throttle does not change the pitch";
  EXPECT_GT(floored.peak, revving.peak * 2);
  EXPECT_LT(f.engine(4000, 0.5f).peak, floored.peak);

  EXPECT_EQ(f.engine(0, 1).peak, 0) << "an engine that does not turn is silent";
  f.car->setEngineRpm(3000);
  f.car->inputEnabled = false;
  f.frame();
  listen(f.mixer, 0.01f);
  EXPECT_EQ(listen(f.mixer, 0.05f).peak, 0) << "a vehicle nobody drives is not heard";
}

TEST(VehicleTones, TyresSquealOnlyWhileTheySlipPastTheThreshold) {
  struct Case {
    float slip;
    bool squeals;
  };
  const Case cases[] = {{0, false}, {VehicleTones::kSquealSlip * 0.9f, false}, {0.5f, true}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slip);
    Fixture f;
    f.frame();
    ASSERT_EQ(f.mixer.sounding(), 1u) << "the engine";
    f.car->setReadings(0.5f, c.slip, 0);
    f.frame();
    EXPECT_EQ(f.mixer.sounding(), c.squeals ? 2u : 1u);
    // The squeal is high above any engine note.
    if (c.squeals) {
      f.car->setEngineRpm(0);
      f.frame();
      listen(f.mixer, 0.01f);
      EXPECT_GT(listen(f.mixer, 0.1f).crossings, 100);
      f.car->setEngineRpm(1000);
    }
    f.car->setReadings(0.5f, 0, 0);
    f.frame();
    listen(f.mixer, 0.01f);
    EXPECT_EQ(f.mixer.sounding(), 1u) << "the squeal stops with the slip";
  }
}

TEST(VehicleTones, EachHardContactThudsOnce) {
  Fixture f;
  f.frame();
  // How many thuds start over these frames: each start is one more tone than the frame before.
  auto framesWithImpact = [&](float impact, int frames) {
    int starts = 0;
    for (int i = 0; i < frames; ++i) {
      size_t before = f.mixer.sounding();
      f.car->setReadings(0, 0, impact);
      f.frame();
      if (f.mixer.sounding() > before) starts += static_cast<int>(f.mixer.sounding() - before);
      listen(f.mixer, kFrame);
    }
    return starts;
  };
  EXPECT_EQ(framesWithImpact(VehicleTones::kThudImpact * 0.5f, 5), 0) << "a light touch makes no thud";
  framesWithImpact(0, 2);
  EXPECT_EQ(framesWithImpact(0.8f, 1), 1) << "a hard contact thuds";
  EXPECT_EQ(framesWithImpact(0.8f, 30), 0) << "the same contact held for half a second thuds no more";
  framesWithImpact(0, 1);
  EXPECT_EQ(framesWithImpact(0.8f, 1), 1) << "a new contact thuds again";
  framesWithImpact(0, 30);

  // A contact that comes and goes between two frames (two physics steps in one frame) is still heard.
  f.car->setReadings(0, 0, 0.6f);
  f.car->setReadings(0, 0, 0);
  f.frame();
  EXPECT_EQ(f.mixer.sounding(), 2u);
  listen(f.mixer, 0.3f);
  // One that begins lightly and grows hard thuds when it becomes hard, once.
  EXPECT_EQ(framesWithImpact(0.1f, 2), 0);
  EXPECT_EQ(framesWithImpact(0.9f, 1), 1);
}

TEST(VehicleTones, AVehicleThatGoesFallsSilent) {
  Fixture f;
  f.car->setReadings(1, 0.9f, 0);
  f.frame();
  ASSERT_EQ(f.mixer.sounding(), 2u);
  f.world->destroy(&f.car->object());
  f.frame();
  listen(f.mixer, 0.01f);
  EXPECT_EQ(f.mixer.sounding(), 0u);
  EXPECT_EQ(listen(f.mixer, 0.05f).peak, 0);
}

}  // namespace
