/*
 * Drives small dashboard components through a real scene and checks the transforms and states they
 * leave behind. Most tests open the shared scene, change a source object such as the car, the
 * wheel or the camera, step the world by one frame and then read the follower. The step matters
 * because the components react during a frame, not when the source is set. The last test uses its
 * own scenes to cover billboard types outside the two known names.
 */
#include <gtest/gtest.h>

#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/vehicle_controller.h"
#include "game/driving/sprite_billboard.h"
#include "game/game_fixture.h"

namespace {

using engine::Vec3;

bool near(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  return Vec3::distance(a, b) < tolerance;
}

// Angles compared on the circle, so that 359.9 and 0 are neighbours.
float angleGap(float a, float b) {
  // For 359.9 and 0 the remainder is 359.9, and the smaller of 359.9 and 0.1 is returned, so the
  // gap is 0.1.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Components refer to other objects by path. Brake, Follower and the two billboards lie outside
// the objects they track, so no parent transform can move them and a passing check shows that the
// component did it.
constexpr const char* kScene = R"({"format": 1, "objects": [
  {"name": "Car", "components": [{"type": "VehicleController"}], "children": [
    {"name": "Lamps", "components": [{"type": "Animator", "states": ["OpenLights"], "shows": ["Car/Lamps/Beam"]},
      {"type": "HeadlightsAnim", "Car": "Car", "animator": "Car/Lamps"}], "children": [
      {"name": "Beam", "active": false}]},
    {"name": "Wheel", "position": [1, 0.4, 1.5]}]},
  {"name": "Brake", "components": [{"type": "WheelBrakeScript", "wheel": "Car/Wheel"}]},
  {"name": "Camera", "position": [0, 40, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Follower", "components": [{"type": "FollowTargetPosition", "MainCamera": "Camera"}]},
  {"name": "Marker", "position": [20, 0, 0], "rotation": [30, 45, 10], "components": [
    {"type": "SpriteBillboard", "billboardType": "LookAtCamera", "LockX": true, "LockZ": true,
     "MapCamera": "Camera"}]},
  {"name": "Arrow", "position": [5, 0, 5], "components": [
    {"type": "SpriteBillboard", "billboardType": "CameraForward", "MapCamera": "Camera"}]}]})";

// Every Dashboard opens a fresh world, so changes made by one test do not reach another. Pointers
// from at() belong to that world and must not be used after it.
struct Dashboard {
  gametest::GameWorld w;
  Dashboard() { w.open("Drive", kScene); }
  engine::SceneObject* at(const char* path) { return w->findByPath(path); }
};

TEST(HeadlightsAnim, AsksForTheStateOfTheLowBeamEveryFrame) {
  Dashboard d;
  auto* animator = d.at("Car/Lamps")->component<engine::Animator>();
  engine::SceneObject* beam = d.at("Car/Lamps/Beam");
  EXPECT_EQ(animator->state, "CloseLights");
  EXPECT_FALSE(beam->activeSelf());
  d.at("Car")->component<engine::VehicleController>()->lowBeam = true;
  d.w->step(0.02f);
  EXPECT_EQ(animator->state, "OpenLights");
  // The open state's pose shows the beam, and asking for it again each frame leaves it as it is.
  EXPECT_TRUE(beam->activeSelf());
  // Hidden by hand while the lights stay on: if the repeated request replayed the pose, the beam
  // would show again after the step.
  beam->setActive(false);
  d.w->step(0.02f);
  EXPECT_FALSE(beam->activeSelf());
  d.at("Car")->component<engine::VehicleController>()->lowBeam = false;
  d.w->step(0.02f);
  EXPECT_EQ(animator->state, "CloseLights");
  EXPECT_FALSE(beam->activeSelf());
}

TEST(WheelBrakeScript, FollowsTheWheelsPlaceAndSteeringButNotItsSpin) {
  Dashboard d;
  engine::SceneObject* car = d.at("Car");
  engine::SceneObject* wheel = d.at("Car/Wheel");
  engine::SceneObject* brake = d.at("Brake");
  // The wheel is a child of the car, so this moves and turns it too. The brake has to follow the
  // world place, not the local one.
  car->setPosition({10, 0, -4});
  car->setEulerAngles({0, 90, 0});
  // Steered 20 degrees and spun well past a quarter turn, where the heading of its Euler angles flips.
  for (float spin : {30.0f, 135.0f, 250.0f}) {
    SCOPED_TRACE(spin);
    // Steering comes first in the product, so the spin turns about the steered axle. Swapping the
    // factors would tilt the axle as the wheel spins.
    wheel->setLocalRotation(engine::Quat::euler({0, 20, 0}) * engine::Quat::euler({spin, 0, 0}));
    d.w->step(0.02f);
    EXPECT_TRUE(near(brake->position(), wheel->position()));
    Vec3 e = brake->eulerAngles();
    EXPECT_LT(angleGap(e.x, 0), 1e-2f);
    EXPECT_LT(angleGap(e.z, 0), 1e-2f);
    // The car's heading of 90 plus 20 degrees of steering gives 110, whatever the spin.
    EXPECT_LT(angleGap(e.y, 110), 1e-2f);
  }
}

TEST(FollowTargetPosition, TakesTheCameraPlaceButNotItsRotation) {
  Dashboard d;
  engine::SceneObject* follower = d.at("Follower");
  d.at("Camera")->setPosition({3, 50, -7});
  d.w->step(0.02f);
  EXPECT_TRUE(near(follower->position(), {3, 50, -7}));
  // The camera is pitched by 90 degrees in the scene, so a follower that copied its rotation would
  // not stay at identity.
  EXPECT_EQ(follower->rotation(), engine::Quat::identity());
}

TEST(SpriteBillboard, FacesTheMapCameraAndKeepsTheLockedAngles) {
  Dashboard d;
  auto* marker = d.at("Marker")->component<game::SpriteBillboard>();
  // The rotation set in the scene is already recorded once the world is open, before the camera is
  // moved.
  Vec3 recorded = marker->originalRotation;
  EXPECT_LT(angleGap(recorded.x, 30), 1e-2f);
  EXPECT_LT(angleGap(recorded.y, 45), 1e-2f);
  EXPECT_LT(angleGap(recorded.z, 10), 1e-2f);

  // Looking at a camera off to its side, the locked marker only turns about the vertical axis: it keeps its
  // tilt and roll and heads toward the camera.
  d.at("Camera")->setPosition({20, 30, 40});
  d.w->step(0.02f);
  Vec3 e = d.at("Marker")->eulerAngles();
  EXPECT_LT(angleGap(e.x, 30), 1e-2f);
  EXPECT_LT(angleGap(e.z, 10), 1e-2f);
  // The marker stands at (20, 0, 0) and the camera at (20, 30, 40), so the camera lies straight
  // along +z and the heading goes from 45 to 0. The height of 30 would change the pitch if X were
  // not locked.
  EXPECT_LT(angleGap(e.y, 0), 1e-2f);

  // The other type takes the camera's forward direction: straight down for this camera.
  d.at("Camera")->setEulerAngles({90, 0, 0});
  d.w->step(0.02f);
  // The arrow at (5, 0, 5) is well off to the side of the camera, so turning toward the camera's
  // place would give a slanted direction. Straight down shows that only its forward direction
  // counts.
  EXPECT_TRUE(near(d.at("Arrow")->forward(), {0, -1, 0}));
}

TEST(SpriteBillboard, AnUnknownTypeTurnsNothingAndAnUnknownNameIsALoadError) {
  gametest::GameWorld w;
  w.open("Map", R"({"format": 1, "objects": [
    {"name": "Camera", "position": [0, 10, 0], "components": [{"type": "Camera"}]},
    {"name": "Marker", "rotation": [0, 30, 0], "components": [
      {"type": "SpriteBillboard", "billboardType": 7, "MapCamera": "Camera"}]}]})");
  // The number 7 is accepted at load but matches neither type, so the marker keeps its heading of
  // 30.
  EXPECT_LT(angleGap(w->findActive("Marker")->eulerAngles().y, 30), 1e-2f);

  w.content->put("scenes/Bad.scene", R"({"format": 1, "objects": [
    {"name": "Marker", "components": [{"type": "SpriteBillboard", "billboardType": "Sideways"}]}]})");
  w->loadScene("Bad");
  w->step(0.02f);
  auto errors = w->log().texts(engine::LogLevel::Error);
  // The log is not cleared between the two scenes, so exactly one error also shows that the number
  // 7 raised none. The check is fatal because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"LookAtCamera\" or \"CameraForward\""), std::string::npos) << errors[0];
}

}  // namespace
