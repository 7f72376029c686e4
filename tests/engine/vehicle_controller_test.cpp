#include "engine/vehicle_controller.h"

#include <gtest/gtest.h>

#include "engine/mobile_input.h"
#include "engine/old_car_controller.h"
#include "engine/physics.h"
#include "engine/vehicle_changer.h"
#include "engine_fixture.h"

namespace {

using engine::Key;
using engine::Vec3;

struct Car {
  enginetest::TestWorld w;
  engine::SceneObject* obj = nullptr;
  engine::VehicleController* car = nullptr;
  engine::RigidBody* body = nullptr;

  Car() {
    obj = w->createObject("Car");
    body = obj->addComponent<engine::RigidBody>();
    car = obj->addComponent<engine::VehicleController>();
    w->step(0.02f);
  }
  void hold(Key k, float seconds) {
    w->input().pressKey(k);
    w->stepSeconds(seconds, 0.02f);
    w->input().releaseKey(k);
  }
};

TEST(VehicleController, KeysDriveTheBicycleModel) {
  Car c;
  c.hold(Key::W, 2.0f);
  float speed = c.car->forwardSpeedMps();
  EXPECT_NEAR(speed, 12.0f, 0.5f);
  EXPECT_GT(c.obj->position().z, 8.0f);
  EXPECT_NEAR(c.obj->position().x, 0.0f, 1e-4f);
  EXPECT_GE(c.car->gear(), 1);
  EXPECT_GT(c.car->engineRpm(), c.car->idleRpm);

  // Steering right turns the heading clockwise seen from above, and only while the car moves.
  float before = c.obj->eulerAngles().y;
  c.w->input().pressKey(Key::W);
  c.hold(Key::D, 0.5f);
  c.w->input().releaseKey(Key::W);
  float turned = c.obj->eulerAngles().y - before;
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 90.0f);
  EXPECT_GT(c.obj->position().x, 0.0f);

  // The brake stops the car and does not pull it backward until it stands.
  c.hold(Key::S, 1.5f);
  EXPECT_NEAR(c.car->forwardSpeedMps(), 0.0f, 1e-3f);
  EXPECT_EQ(c.car->gear(), 0);
  Vec3 stopped = c.obj->position();
  float heading = c.obj->eulerAngles().y;
  c.hold(Key::A, 1.0f);
  EXPECT_EQ(c.obj->position(), stopped);
  EXPECT_FLOAT_EQ(c.obj->eulerAngles().y, heading);

  // Held at a standstill, the brake reverses.
  c.hold(Key::DownArrow, 1.0f);
  EXPECT_LT(c.car->forwardSpeedMps(), -1.0f);
  EXPECT_EQ(c.car->gear(), -1);
}

TEST(VehicleController, AxesWinOverKeysAndOnlyTheChangersCurrentVehicleListens) {
  Car c;
  c.w->input().setAxis("Throttle", 0.5f);
  c.w->input().pressKey(Key::W);
  c.w->stepSeconds(1.0f, 0.02f);
  EXPECT_NEAR(c.car->forwardSpeedMps(), 3.0f, 0.2f);
  c.w->input().releaseKey(Key::W);
  c.w->input().setAxis("Throttle", 0);

  engine::SceneObject* other = c.w->createObject("Other");
  other->addComponent<engine::RigidBody>();
  auto* second = other->addComponent<engine::VehicleController>();
  auto* changer = c.w->createObject("Changer")->addComponent<engine::VehicleChanger>();
  c.w->step(0.02f);
  changer->rebuildFromScene();
  ASSERT_EQ(changer->vehicles.size(), 2u);
  changer->currentIndex = 1;
  c.hold(Key::W, 1.0f);
  EXPECT_NEAR(second->forwardSpeedMps(), 6.0f, 0.3f);
  EXPECT_LT(c.car->forwardSpeedMps(), 3.0f);
  changer->currentIndex = 5;
  EXPECT_EQ(changer->current(), nullptr);
}

TEST(VehicleController, AnotherDriverUsesItsInputAndTheReadingsFollowTheVehicle) {
  Car c;
  auto* old = c.obj->addComponent<engine::OldCarController>();
  auto* dash = c.w->createObject("Dash")->addComponent<engine::DashboardController>();
  dash->setVehicle(c.car);
  c.car->inputEnabled = false;
  c.w->input().pressKey(Key::W);
  c.car->setDriveInput({.throttle = 1});
  c.w->stepSeconds(2.0f, 0.02f);
  float v = c.car->forwardSpeedMps();
  EXPECT_GT(v, 5.0f) << "the set input holds from step to step; the keys are not the driver's";
  EXPECT_NEAR(dash->digitalSpeedKmh(), v * 3.6f, 1e-3f);
  EXPECT_FLOAT_EQ(dash->digitalRpm(), c.car->engineRpm());
  EXPECT_NEAR(old->speedKmh(), c.body->velocity.length() * 3.6f, 1e-3f);
  EXPECT_EQ(old->currentGear(), c.car->gear() - 1);
  EXPECT_FALSE(old->neutral());
  EXPECT_FLOAT_EQ(old->engineRpm(), c.car->engineRpm());
  c.car->setDriveInput({.brake = 1});
  c.w->stepSeconds(0.2f, 0.02f);
  EXPECT_TRUE(c.car->brakeLightsOn());
  dash->setVehicle(nullptr);
  EXPECT_EQ(dash->digitalSpeedKmh(), 0.0f);
}

TEST(MobileInput, SourcesOutsideTheirListAreRefused) {
  enginetest::TestWorld w;
  auto* mobile = w->createObject("Input")->addComponent<engine::MobileInput>();
  mobile->setSteeringSource(3);
  mobile->setThrottleSource(2);
  mobile->setSteeringSource(4);
  mobile->setThrottleSource(-1);
  EXPECT_EQ(mobile->steeringSource, 3);
  EXPECT_EQ(mobile->throttleSource, 2);
  EXPECT_EQ(w->log().texts(engine::LogLevel::Warning).size(), 2u);
}

}  // namespace
