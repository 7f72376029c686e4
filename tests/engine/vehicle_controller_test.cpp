#include "engine/vehicle_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/mobile_input.h"
#include "engine/old_car_controller.h"
#include "engine/physics.h"
#include "engine/vehicle_changer.h"
#include "engine_fixture.h"

namespace {

using engine::Key;
using engine::Vec3;

// A scene with flat ground (tilted by `slope` degrees about the X axis) and one car standing on it.
std::string carScene(float slope = 0, const std::string& extraObjects = "") {
  return R"({"format": 1, "objects": [
    {"name": "Ground", "rotation": [)" +
         std::to_string(slope) + R"(, 0, 0], "components": [
      {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}]},
    {"name": "Car", "tag": "Player", "position": [0, 0, 0], "rotation": [)" +
         std::to_string(slope) + R"(, 0, 0], "components": [
      {"type": "RigidBody", "mass": 1400, "friction": 0.3},
      {"type": "VehicleController", "maxTorque": 400, "horsePower": 300, "brakeTorque": 2500},
      {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4.4]}],
     "children": [
      {"name": "Body", "position": [0, 0.5, 0]},
      {"name": "WheelFL", "position": [-0.75, 0.33, 1.4]},
      {"name": "WheelFR", "position": [0.75, 0.33, 1.4]},
      {"name": "WheelRL", "position": [-0.75, 0.33, -1.4]},
      {"name": "WheelRR", "position": [0.75, 0.33, -1.4]}]})" +
         extraObjects + "]}";
}

struct Car {
  enginetest::TestWorld w;
  engine::SceneObject* obj = nullptr;
  engine::VehicleController* car = nullptr;
  engine::RigidBody* body = nullptr;

  explicit Car(float slope = 0, const std::string& extra = "") {
    w.addScene("Drive", carScene(slope, extra));
    w->loadScene("Drive");
    w->step(0.02f);
    obj = w->findActive("Car");
    body = obj->component<engine::RigidBody>();
    car = obj->component<engine::VehicleController>();
    // Let the suspension settle.
    w->stepSeconds(1.0f, 0.02f);
  }
  void hold(Key k, float seconds) {
    w->input().pressKey(k);
    w->stepSeconds(seconds, 0.02f);
    w->input().releaseKey(k);
  }
};

TEST(VehicleController, StandsOnItsWheelsAndKeysDriveIt) {
  Car c;
  EXPECT_EQ(c.car->wheelsOnGround(), 4);
  EXPECT_NEAR(c.obj->position().y, c.car->rideHeight, 0.05f) << "the suspension lifts the body";
  EXPECT_NEAR(c.obj->position().z, 0.0f, 0.01f);
  c.hold(Key::W, 3.0f);
  float speed = c.car->forwardSpeedMps();
  EXPECT_GT(speed, 8.0f);
  EXPECT_GT(c.obj->position().z, 10.0f);
  EXPECT_NEAR(c.obj->position().x, 0.0f, 0.05f);
  EXPECT_GE(c.car->gear(), 1);
  EXPECT_GT(c.car->engineRpm(), c.car->idleRpm);

  // Steering right turns the heading clockwise seen from above.
  float before = c.obj->eulerAngles().y;
  c.w->input().pressKey(Key::W);
  c.hold(Key::D, 1.0f);
  c.w->input().releaseKey(Key::W);
  float turned = std::fmod(c.obj->eulerAngles().y - before + 360.0f, 360.0f);
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 120.0f);
  EXPECT_GT(c.obj->position().x, 0.0f);

  // The brake stops the car and holds it while held; it reverses only when pressed again at a standstill.
  c.hold(Key::S, 4.0f);
  EXPECT_NEAR(c.car->forwardSpeedMps(), 0.0f, 0.05f);
  EXPECT_TRUE(c.car->brakeLightsOn());
  Vec3 stopped = c.obj->position();
  c.hold(Key::A, 1.0f);
  EXPECT_LT(Vec3::distance(c.obj->position(), stopped), 0.02f);
  c.hold(Key::S, 1.5f);
  EXPECT_LT(c.car->forwardSpeedMps(), -1.0f);
  EXPECT_EQ(c.car->gear(), -1);
  EXPECT_TRUE(c.car->reverseLightsOn());
}

}  // namespace
