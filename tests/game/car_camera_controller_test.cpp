/*
 * Checks where the chase camera stands, how wide it looks and which object it follows, and that a
 * bike's two camera rigs exclude each other. Follow opens a scene and keeps pointers to the car,
 * the camera and its controller. The camera tests change the car, the touches or the view mode and
 * then step the world, because the camera takes up the change during that step.
 */
#include "game/driving/car_camera_controller.h"

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "game/game_fixture.h"

namespace {

using engine::Vec3;

// The car's 90 degree turn matters: an offset rotated with the car would put the camera elsewhere
// than the world offset expected below.
constexpr const char* kScene = R"({"format": 1, "objects": [
  {"name": "Car", "tag": "Player", "position": [5, 0, 5], "rotation": [0, 90, 0], "components": [
    {"type": "RigidBody", "isKinematic": true}], "children": [
    {"name": "Hood", "position": [0, 1, 1], "components": [{"type": "HoodCameraPoint"}]}]},
  {"name": "Camera", "components": [{"type": "Camera", "main": true}, {"type": "CarCameraController"}]}]})";

struct Follow {
  gametest::GameWorld w;
  engine::SceneObject* car = nullptr;
  engine::SceneObject* camObject = nullptr;
  game::CarCameraController* controller = nullptr;

  explicit Follow(const char* scene = kScene) {
    w.open("Map", scene);
    car = w->findActive("Car");
    camObject = w->findActive("Camera");
    controller = camObject->component<game::CarCameraController>();
  }
  // Replaces the touches and runs one frame of 0.1 s; that frame length is a factor in the angles
  // expected below.
  void drag(std::vector<engine::Touch> touches) {
    w->input().setTouches(std::move(touches));
    w->step(0.1f);
  }
};

bool near(Vec3 a, Vec3 b) {
  return Vec3::distance(a, b) < 1e-3f;
}

TEST(CarCameraController, FollowsAtAWorldOffsetAndWidensWithSpeed) {
  Follow f;
  // The offset does not turn with the car: 10 m behind along the world's forward axis, 5 m up.
  EXPECT_TRUE(near(f.camObject->position(), {5, 5, -5}));
  EXPECT_FLOAT_EQ(f.camObject->component<engine::Camera>()->fieldOfView, 60);
  // A speed of 30 widens the view by 6 degrees, from 60 to 66.
  f.car->component<engine::RigidBody>()->velocity = {0, 0, 30};
  f.w->step(0.02f);
  EXPECT_FLOAT_EQ(f.camObject->component<engine::Camera>()->fieldOfView, 66);
  EXPECT_TRUE(near(f.camObject->forward(), (f.car->position() - f.camObject->position()).normalized()));
}

TEST(CarCameraController, OneFingerOrbitsWithinThePitchLimits) {
  Follow f;
  engine::Touch up;
  up.moved = true;
  up.deltaPosition = {0, 1};
  // Dragging upward lowers the pitch: 1 px x 100 x 0.1 s = 10 degrees a frame, down to -20.
  for (int i = 0; i < 5; ++i) f.drag({up});
  EXPECT_FLOAT_EQ(f.controller->orbitAngles.x, -20);
  // From -20, a drag of -10 px adds 10 x 100 x 0.1 = 100 degrees of pitch and lands on 80; 3 px
  // sideways give 30 degrees of yaw.
  up.deltaPosition = {3, -10};
  f.drag({up});
  EXPECT_FLOAT_EQ(f.controller->orbitAngles.x, 80);
  EXPECT_FLOAT_EQ(f.controller->orbitAngles.y, 30);
  // Two fingers, or one that did not move, do not orbit.
  f.drag({up, up});
  engine::Touch still;
  f.drag({still});
  EXPECT_FLOAT_EQ(f.controller->orbitAngles.y, 30);

  // Two toggles return to the chase view with the orbit cleared. The empty drag then runs a frame
  // without touches, after which the camera is back at its starting offset.
  f.controller->ToggleView();
  f.controller->ToggleView();
  EXPECT_EQ(f.controller->orbitAngles, (Vec3{0, 0, 0}));
  f.drag({});
  EXPECT_TRUE(near(f.camObject->position(), {5, 5, -5}));
}

TEST(CarCameraController, FirstPersonEasesTowardTheHoodPoint) {
  Follow f;
  f.controller->ToggleView();
  // Taken after the toggle and before the step, since that one frame covers an eighth of the way
  // from this point to the hood.
  Vec3 from = f.camObject->position();
  Vec3 hood = f.w->findByPath("Car/Hood")->position();
  f.w->step(0.02f);
  EXPECT_TRUE(near(f.camObject->position(), Vec3::lerp(from, hood, 0.125f)));
}

TEST(CarCameraController, WithoutAPlayerAtStartTheCameraWaitsAndFollowsTheFirstOnePlaced) {
  Follow f(R"({"format": 1, "objects": [
    {"name": "Camera", "position": [1, 2, 3], "components": [{"type": "Camera"}, {"type": "CarCameraController"}]}]})");
  f.w->stepFrames(3, 0.02f);
  EXPECT_EQ(f.camObject->position(), (Vec3{1, 2, 3})) << "nothing to follow yet";
  engine::SceneObject* late = f.w->createObject("Late");
  late->setTag("Player");
  late->setPosition({40, 0, 0});
  // One step is enough to pick up the new object and reach its place: (40, 0, 0) plus the offset
  // (0, 5, -10).
  f.w->step(0.02f);
  EXPECT_EQ(f.controller->carTransform.get(), late);
  EXPECT_TRUE(near(f.camObject->position(), {40, 5, -10}));
}

TEST(SetBikeCamera, EachModeSwitchesOnItsOwnRigAndOffTheOther) {
  gametest::GameWorld w;
  w.open("Map", R"({"format": 1, "objects": [{"name": "TPP"}, {"name": "FPP", "active": false},
    {"name": "Switch", "components": [{"type": "SetBikeCamera", "BikeTPPcamera": "TPP", "BikeFPPcamera": "FPP"}]}]})");
  auto* bike = w->findActive("Switch")->component<game::SetBikeCamera>();
  auto on = [&](const char* path) { return w->findByPath(path)->activeSelf(); };
  // FPPmode comes first because the scene starts with TPP on, so each of the two calls has to
  // change both rigs.
  bike->FPPmode();
  EXPECT_TRUE(on("FPP"));
  EXPECT_FALSE(on("TPP"));
  bike->TPPmode();
  EXPECT_FALSE(on("FPP"));
  EXPECT_TRUE(on("TPP"));
}

TEST(CarCameraController, TakesTheNextPlayerVehicleWhenTheFollowedOneIsSwitchedOff) {
  Follow f;
  engine::SceneObject* next = f.w->createObject("Next");
  next->setTag("Player");
  next->setPosition({40, 0, 0});
  // Both objects carry the Player tag at this point, so the controller has to leave Car because it
  // went inactive.
  f.car->setActive(false);
  f.w->step(0.02f);
  EXPECT_EQ(f.controller->carTransform.get(), next);
  EXPECT_TRUE(near(f.camObject->position(), {40, 5, -10}));
}

}  // namespace
