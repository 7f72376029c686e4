/*
 * Runs the vehicle physics in small scenes written as JSON and checks what a driver would notice:
 * pulling away, steering, braking, shifting, coasting, hitting walls, leaning a motorcycle and
 * pulling a trailer. The car tests build on the Car fixture, which loads flat or tilted ground and
 * lets the car settle. Input goes in through keys, the steering axis or setDriveInput, the world
 * advances in steps of 0.02 s, and results are read from the controller and the object's position.
 * Limits are mostly ranges, so tuning can move within them.
 */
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
  // Ground and car get the same tilt, and the ground's top passes through the origin, so the car
  // stands square on the slope. extraObjects goes inside the objects array after the car, so it
  // must begin with a comma.
  return R"({"format": 1, "objects": [
    {"name": "Ground", "rotation": [)" +
         std::to_string(slope) + R"(, 0, 0], "components": [
      {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [1200, 1, 1200]}]},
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

// The pointers belong to the world in w and are valid only as long as this fixture lives.
struct Car {
  enginetest::TestWorld w;
  engine::SceneObject* obj = nullptr;
  engine::VehicleController* car = nullptr;
  engine::RigidBody* body = nullptr;

  // Steps once after loading before it looks the objects up; the other scenes in these tests keep
  // the same order.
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
  // Releases only its own key, so a key pressed beforehand stays down, as W does while D is held.
  // No step follows the release: the car first feels it in the next step.
  void hold(Key k, float seconds) {
    w->input().pressKey(k);
    w->stepSeconds(seconds, 0.02f);
    w->input().releaseKey(k);
  }
};

// The stages build on each other: the turn needs the speed gained under W, and reversing needs the
// standstill left by the brake.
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
  // Wraps the difference into 0 to 360, so a heading going from 359 to 20 counts as 21. A turn the
  // wrong way would show as a large value, such as 355, and fail the upper limit.
  float turned = std::fmod(c.obj->eulerAngles().y - before + 360.0f, 360.0f);
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 120.0f);
  EXPECT_GT(c.obj->position().x, 0.0f);

  // The brake stops the car and holds it while held; it reverses only when pressed again at a standstill.
  c.hold(Key::S, 4.0f);
  EXPECT_NEAR(c.car->forwardSpeedMps(), 0.0f, 0.05f);
  // No step has run since hold let go of the key, so the car has not yet moved on with the brake
  // off.
  EXPECT_TRUE(c.car->brakeLightsOn());
  Vec3 stopped = c.obj->position();
  // Steering alone must not creep the car. It also puts a second without the brake between the two
  // presses of S, so the next one is a fresh press.
  c.hold(Key::A, 1.0f);
  EXPECT_LT(Vec3::distance(c.obj->position(), stopped), 0.02f);
  c.hold(Key::S, 1.5f);
  EXPECT_LT(c.car->forwardSpeedMps(), -1.0f);
  EXPECT_EQ(c.car->gear(), -1);
  EXPECT_TRUE(c.car->reverseLightsOn());
}

TEST(VehicleController, DrivenIntoAWallItStopsThereAndNeverPassesItsPlane) {
  // The wall's near face stands at z = 30, its middle plane at 30.5. A step of 20 m/s goes 0.4 m into it
  // before the contact pushes back; the car never reaches the middle and ends at the face.
  Car c(0, R"(, {"name": "Wall", "position": [0, 2, 30.5], "components": [
      {"type": "BoxCollider", "size": [30, 4, 1]}]})");
  // Sets the speed directly, so the impact does not depend on how the car accelerates.
  c.body->velocity = {0, 0, 20};
  c.w->input().pressKey(Key::W);
  float front = 0, thud = 0;
  for (int i = 0; i < 150; ++i) {
    c.w->step(0.02f);
    // Keeps the peak, since the impact value falls back to zero after the hit.
    thud = std::max(thud, c.car->impact());
    // The collider is 4.4 m long and centred on the root, so the nose is 2.2 m ahead of it.
    front = std::max(front, c.obj->position().z + 2.2f);
    // Checked in every step, because a car that passed through and came back would look right at
    // the end.
    ASSERT_LT(front, 30.5f) << "step " << i;
  }
  EXPECT_GT(front, 29.8f) << "it reached the wall";
  EXPECT_LT(c.obj->position().z + 2.2f, 30.05f);
  EXPECT_LT(std::fabs(c.car->forwardSpeedMps()), 1.0f);
  EXPECT_GT(thud, 0.5f) << "a hard contact";
}

TEST(VehicleController, AHitOnAWallCountsAsOneContactWhoseStrengthOutlastsIt) {
  Car c(0, R"(, {"name": "Wall", "position": [0, 2, 30.5], "components": [
      {"type": "BoxCollider", "size": [30, 4, 1]}]})");
  c.w->input().pressKey(Key::W);
  c.w->stepSeconds(2, 0.02f);
  // Read after the run-up, so that only contacts made from here on are counted.
  uint64_t before = c.car->contactCount();
  float strongest = 0;
  // Six seconds with W still down: the car hits the wall and goes on pushing against it, which
  // must not count as further hits.
  for (int i = 0; i < 300; ++i) {
    c.w->step(0.02f);
    strongest = std::max(strongest, c.car->impact());
  }
  EXPECT_GT(strongest, 0.5f);
  EXPECT_EQ(c.car->contactCount() - before, 1u);
  EXPECT_EQ(c.car->impact(), 0) << "the car stands at the wall";
  // Exact equality is meant: the stored strength is the very peak that impact() showed, kept after
  // impact() has returned to zero.
  EXPECT_EQ(c.car->lastContactImpact(), strongest);
}

TEST(VehicleController, OnATenDegreeSlopeTheHandbrakeHolds) {
  struct Case {
    bool handbrake;
    float minMoved, maxMoved;
  };
  // The row without the handbrake is the control: it must roll at least a metre, which shows that
  // the slope really pulls and that the brake is what holds the car.
  const Case cases[] = {{true, 0.0f, 0.05f}, {false, 1.0f, 1000.0f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.handbrake);
    Car c(10);
    if (k.handbrake) c.w->input().pressKey(Key::Space);
    // The fixture settled the car without the handbrake, so it may already be rolling. Half a
    // second lets the brake stop it before the parked position is taken.
    c.w->stepSeconds(0.5f, 0.02f);
    Vec3 parked = c.obj->position();
    c.w->stepSeconds(5, 0.02f);
    float moved = Vec3::distance(c.obj->position(), parked);
    EXPECT_GE(moved, k.minMoved);
    EXPECT_LE(moved, k.maxMoved);
  }
}

TEST(VehicleController, GearboxesShiftAsTheirTypeSays) {
  struct Case {
    engine::TransmissionType type;
    // 0 leaves the gear as the box itself chose it.
    int startGear;
    int minTopGear, maxTopGear;
  };
  using T = engine::TransmissionType;
  // The first two must climb to at least fourth by themselves, the continuously variable box has
  // one gear, and the last two must stay where they were put.
  const Case cases[] = {{T::Automatic, 0, 4, 6},
                        {T::AutomaticSequential, 0, 4, 6},
                        {T::ContinuouslyVariable, 0, 1, 1},
                        {T::Manual, 2, 2, 2},
                        {T::External, 3, 3, 3}};
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    Car c;
    c.car->setTransmission(k.type);
    if (k.startGear) c.car->setGear(k.startGear);
    c.w->input().pressKey(Key::W);
    int top = 0, last = 0;
    float rpmBefore = 0;
    // Fifteen seconds at full throttle.
    for (int i = 0; i < 750; ++i) {
      c.w->step(0.02f);
      int g = c.car->gear();
      EXPECT_LE(c.car->engineRpm(), c.car->maxRpm);
      EXPECT_GE(c.car->engineRpm(), c.car->idleRpm);
      // Leaves out the first engagement, where no earlier forward gear was seen and the
      // revolutions need not be high.
      if (last > 0 && g == last + 1) {
        // An upshift comes at high revolutions and drops them.
        EXPECT_GE(rpmBefore, c.car->shiftUpRpm * 0.95f) << "into gear " << g;
        EXPECT_LT(c.car->engineRpm(), rpmBefore);
      }
      EXPECT_GE(g, last) << "no downshift under full throttle";
      top = std::max(top, g);
      last = g;
      rpmBefore = c.car->engineRpm();
    }
    EXPECT_GE(top, k.minTopGear);
    EXPECT_LE(top, k.maxTopGear);
    if (k.type == T::Manual) {
      EXPECT_GT(c.car->engineRpm(), c.car->maxRpm * 0.9f) << "held gear revs out";
    }
    c.w->input().releaseKey(Key::W);
    c.w->input().pressKey(Key::S);
    // The brake stays down from speed to standstill without being pressed anew, so the car must
    // end at rest and not in reverse.
    c.w->stepSeconds(10, 0.02f);
    EXPECT_NEAR(c.car->forwardSpeedMps(), 0.0f, 0.05f);
    // The automatic boxes come down again as the car slows, while the manual one keeps its second
    // gear even when stopped.
    if (k.type == T::Automatic || k.type == T::AutomaticSequential) {
      EXPECT_LE(c.car->gear(), 2);
    }
    if (k.type == T::Manual) {
      EXPECT_EQ(c.car->gear(), 2);
    }
  }
}

// The rows are ordered from the weakest drag to the strongest, and each is compared with the one
// before, so a new row has to go in at its place.
TEST(VehicleController, OffTheThrottleACarSlowsByItsGearAndRevolutions) {
  // Released at 100 km/h on the flat: rolling and air alone slow it in neutral, the engine in gear holds it
  // back more, the more so the lower the gear (the automatic box coasts in fifth).
  using T = engine::TransmissionType;
  struct Case {
    const char* name;
    T type;
    int gear;                // for the manual box; 0 neutral
    float minLoss, maxLoss;  // km/h lost over five seconds
  };
  const Case cases[] = {{"neutral", T::Manual, 0, 8, 17},
                        {"top gear", T::Manual, 6, 10, 20},
                        {"automatic", T::Automatic, 1, 10, 20},
                        {"fourth gear", T::Manual, 4, 15, 35}};
  float lastLoss = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Car c;
    // The type is set before the gear, since it decides whether the chosen gear is kept or only a
    // start.
    c.car->setTransmission(k.type);
    c.car->setGear(k.gear);
    // 100 km/h is 27.8 m/s, given along the car's own heading so that no sideways slip adds to the
    // loss.
    c.body->velocity = c.obj->forward() * (100 / 3.6f);
    // One step passes before the first reading, so the loss is measured between two simulated
    // states.
    c.w->step(0.02f);
    float before = c.car->forwardSpeedMps() * 3.6f;
    c.w->stepSeconds(5, 0.02f);
    float loss = before - c.car->forwardSpeedMps() * 3.6f;
    EXPECT_GE(loss, k.minLoss);
    EXPECT_LE(loss, k.maxLoss);
    EXPECT_LT(std::fabs(c.obj->position().x), 0.5f) << "a released car runs straight";
    // Each row holds the car back harder than the one before.
    EXPECT_GT(loss, lastLoss + 0.5f);
    lastLoss = loss;
  }
}

TEST(VehicleController, EachVehicleFeelsItsOwnEngine) {
  // A weak and a strong engine on the same body: the strong one is quicker and faster.
  float speeds[2];
  // A new world for each engine, so neither run inherits speed, gear or position from the other.
  for (int i = 0; i < 2; ++i) {
    Car c;
    c.car->maxTorque = i == 0 ? 186.0f : 1500.0f;
    c.car->horsePower = i == 0 ? 150.0f : 1200.0f;
    c.hold(Key::W, 12);
    speeds[i] = c.car->forwardSpeedMps();
  }
  // The margin of 8 m/s, about 29 km/h, rules out a difference that comes from noise.
  EXPECT_GT(speeds[1], speeds[0] + 8.0f);
}

}  // namespace

namespace {

// The root stays upright for the physics while only the Body child leans, so the two are checked
// separately.
TEST(VehicleController, AMotorcycleRidesOnTwoWheelsUprightAndLeansIntoTurns) {
  enginetest::TestWorld w;
  w.addScene("Ride", R"({"format": 1, "objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [1200, 1, 1200]}]},
    {"name": "Bike", "components": [
      {"type": "RigidBody", "mass": 260},
      {"type": "VehicleController", "maxTorque": 113, "horsePower": 200, "brakeTorque": 900, "rideHeight": 0.08},
      {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [0.7, 1.1, 2.0]}],
     "children": [{"name": "Body", "position": [0, 0.6, 0]},
      {"name": "WheelF", "position": [0, 0.32, 0.72]}, {"name": "WheelR", "position": [0, 0.32, -0.72]}]}]})");
  w->loadScene("Ride");
  w->stepSeconds(1, 0.02f);
  engine::SceneObject* bike = w->findActive("Bike");
  auto* v = bike->component<engine::VehicleController>();
  ASSERT_TRUE(v->isMotorcycle());
  w->input().pressKey(Key::W);
  w->stepSeconds(3, 0.02f);
  // W is still down, so the motorcycle turns under power.
  w->input().setAxis("Steering", 0.4f);
  float lean = 0;
  for (int i = 0; i < 75; ++i) {
    w->step(0.02f);
    // 0.98 is the cosine of about 11 degrees, the most the root may tilt in any step.
    EXPECT_GT(Vec3::dot(bike->up(), {0, 1, 0}), 0.98f) << "step " << i;
    Vec3 e = w->findByPath("Bike/Body")->localEulerAngles();
    // Angles come as 0 to 360, so a lean of 350 is read as -10 and counts as 10 to either side.
    lean = std::max(lean, std::fabs(e.z > 180 ? e.z - 360 : e.z));
  }
  EXPECT_EQ(v->wheelsOnGround(), 2);
  EXPECT_GT(v->forwardSpeedMps(), 5.0f);
  EXPECT_GT(lean, 5.0f) << "the body leans into the turn";
}

// Notes "name/tag" of each collider that enters its volume.
class ZoneLog : public engine::Behaviour {
 public:
  // Kept in order of entry, which lets a test tell who came first.
  std::vector<std::string> entered;
  void onVolumeEnter(engine::Collider& other) override {
    entered.push_back(other.object().name() + "/" + other.object().tag());
  }
};

TEST(VehicleController, ATruckPullsItsTrailerRoundACornerAndTheTrailerFollowsIntoTheZone) {
  // The truck drives north, turns right at z = 40 and heads east; the zone lies on the eastward leg.
  std::string front =
      R"({"name": "WheelFL", "position": [-0.9, 0.45, 2.2]}, {"name": "WheelFR", "position": [0.9, 0.45, 2.2]},)";
  // Unlike front, this has no comma at its end, so front + rear and rear alone both make a valid
  // list.
  std::string rear =
      R"({"name": "WheelRL", "position": [-0.9, 0.45, -2.2]}, {"name": "WheelRR", "position": [0.9, 0.45, -2.2]})";
  struct Case {
    const char* name;
    std::string controller, wheels;
  };
  // A drawbar trailer on four wheels, and a trailer on its rear axle whose front the hitch carries.
  const Case cases[] = {
      {"four wheels", R"({"type": "VehicleController", "inputEnabled": false})", front + rear},
      {"rear axle", R"({"type": "VehicleController", "trailer": true})", rear}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    enginetest::TestWorld w;
    // Registered before the scene is loaded, because the scene names this type.
    w.registry->add<ZoneLog>("ZoneLog");
    // The joint sits at z = 4.3 in the trailer, which stands at -9, so it lies 4.7 m behind the
    // truck's root. The zone spans x from 37 to 43 and z from 37 to 67, off the northward leg, and
    // its bottom at y = 0.2 keeps clear of the ground.
    w.addScene("Haul", R"({"format": 1, "objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [1000, 1, 1000]}]},
    {"name": "Truck", "components": [
      {"type": "RigidBody", "mass": 6000}, {"type": "VehicleController", "maxTorque": 1800, "horsePower": 450,
       "brakeTorque": 9000, "inputEnabled": false},
      {"type": "BoxCollider", "center": [0, 1.4, 0], "size": [2.4, 2.6, 6.5]}], "children": [)" +
                           front + rear + R"(]},
    {"name": "Trailer", "position": [0, 0, -9], "components": [
      {"type": "RigidBody", "mass": 3000}, )" +
                           k.controller + R"(,
      {"type": "BallJoint", "connectedBody": "Truck", "anchor": [0, 1.0, 4.3]}], "children": [
      {"name": "Box", "tag": "Trailer", "components": [
        {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [2.4, 2.8, 7.5]}]},)" +
                           k.wheels + R"(]},
    {"name": "Zone", "position": [40, 1.7, 52], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 30]}, {"type": "ZoneLog"}]}]})");
    w->loadScene("Haul");
    w->stepSeconds(1, 0.02f);
    auto* truck = w->findActive("Truck")->component<engine::VehicleController>();
    engine::SceneObject* trailer = w->findActive("Trailer");
    auto* zone = w->findActive("Zone")->component<ZoneLog>();
    EXPECT_GT(Vec3::dot(trailer->up(), {0, 1, 0}), 0.995f) << "the trailer stands level on its wheels";
    float swing = 0;
    // Runs for at most 40 seconds and ends as soon as two colliders have entered.
    for (int i = 0; i < 50 * 40 && zone->entered.size() < 2; ++i) {
      engine::SceneObject& t = truck->object();
      float yaw = t.eulerAngles().y;
      // Full lock from z = 30 until the heading reaches 85 degrees. A heading a little left of
      // north reads as, say, 359, so values above 300 also count as not yet turned.
      bool turning = t.position().z > 30 && (yaw < 85 || yaw > 300);
      float speed = truck->forwardSpeedMps();
      // Holds the truck near 7 m/s by cutting the throttle above it. The controller ignores the
      // keys here, so it is driven directly.
      truck->setDriveInput({.throttle = speed < 7 ? 0.6f : 0.0f, .steering = turning ? 1.0f : 0.0f});
      w->step(0.02f);
      // remainder gives the shortest signed difference: headings of 5 and 355 are 10 degrees
      // apart, not 350.
      float lag = std::fabs(std::remainder(t.eulerAngles().y - trailer->eulerAngles().y, 360.0f));
      swing = std::max(swing, lag);
    }
    // Must stop the test, since the checks below index both entries.
    ASSERT_EQ(zone->entered.size(), 2u)
        << "truck at " << truck->object().position().x << " " << truck->object().position().z;
    EXPECT_EQ(zone->entered[0], "Truck/Untagged");
    // The trailer's root has no collider, so the entry carries the name and tag of the child that
    // does.
    EXPECT_EQ(zone->entered[1], "Box/Trailer") << "the trailer's collider follows the truck in";
    EXPECT_GT(swing, 10.0f) << "the trailer swings out behind the truck in the corner";
    // Both points are the hitch, seen once from the truck and once from the trailer: -9 + 4.3 =
    // -4.7. A gap between them is the stretch of the joint.
    EXPECT_LT(Vec3::distance(truck->object().transformPoint({0, 1.0f, -4.7f}),
                             trailer->transformPoint({0, 1.0f, 4.3f})),
              0.5f)
        << "the hitch holds";
    EXPECT_GT(Vec3::dot(trailer->up(), {0, 1, 0}), 0.99f) << "the trailer is still on its wheels";
  }
}

// The trailer has a vehicle controller like the car's, so the trailer flag alone must keep it out
// of the list and away from the keys.
TEST(VehicleController, ATrailerTakesNoKeysAndNoChangerListsIt) {
  enginetest::TestWorld w;
  w.addScene("Yard", R"({"format": 1, "objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
    {"name": "Changer", "components": [{"type": "VehicleChanger"}]},
    {"name": "Trailer", "components": [
      {"type": "RigidBody", "mass": 3000}, {"type": "VehicleController", "trailer": true},
      {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [2.4, 2.8, 7.5]}], "children": [
      {"name": "WheelRL", "position": [-0.9, 0.45, -2.2]}, {"name": "WheelRR", "position": [0.9, 0.45, -2.2]}]},
    {"name": "Car", "position": [10, 0, 0], "components": [
      {"type": "RigidBody", "mass": 1400}, {"type": "VehicleController", "inputEnabled": false},
      {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4.4]}], "children": [
      {"name": "WheelFL", "position": [-0.75, 0.33, 1.4]}, {"name": "WheelFR", "position": [0.75, 0.33, 1.4]},
      {"name": "WheelRL", "position": [-0.75, 0.33, -1.4]}, {"name": "WheelRR", "position": [0.75, 0.33, -1.4]}]}]})");
  w->loadScene("Yard");
  w->stepSeconds(0.5f, 0.02f);
  auto* changer = w->findActive("Changer")->component<engine::VehicleChanger>();
  changer->rebuildFromScene();
  // The car is listed although its input is disabled; that alone does not exclude a vehicle.
  ASSERT_EQ(changer->vehicles.size(), 1u);
  EXPECT_EQ(changer->vehicles[0]->object().name(), "Car");

  engine::SceneObject* trailer = w->findActive("Trailer");
  auto* v = trailer->component<engine::VehicleController>();
  // Two wheels do not make it a motorcycle: these are side by side on one axle.
  EXPECT_FALSE(v->isMotorcycle());
  EXPECT_EQ(v->wheelsOnGround(), 2);
  Vec3 parked = trailer->position();
  w->input().pressKey(Key::W);
  w->input().pressKey(Key::D);
  w->stepSeconds(2, 0.02f);
  // The 0.3 m leave room for the trailer to settle on its single axle.
  EXPECT_LT(Vec3::distance(trailer->position(), parked), 0.3f) << "no engine pulls it";
  // With no engine the revolutions are exactly zero, not the idle speed, and the gear stays in
  // neutral even with W down.
  EXPECT_EQ(v->engineRpm(), 0.0f);
  EXPECT_EQ(v->gear(), 0);
}

}  // namespace
