/*
 * Checks the showroom behaviours (orbit camera, zoom, turntable, follow camera, quit key and
 * cursor) in small scenes built from JSON. Each test opens a scene, feeds pointer, key or look
 * input, and steps frames of a chosen length so that the expected movement can be worked out by
 * hand. Input set between two steps is seen by the next one, so the order of input calls and steps
 * is part of each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/render.h"
#include "game/game_fixture.h"
#include "game/garage/cursor_script.h"
#include "game/garage/menu_camera_controller.h"
#include "game/garage/showroom_cameras.h"
#include "game/garage/showroom_motion.h"
#include "game/garage/showroom_shortcuts.h"

namespace {

using nlohmann::json;

// Wraps the objects in a complete scene and turns each error logged while opening into a test
// failure, so a misspelt component or field does not go unnoticed.
void open(gametest::GameWorld& w, json objects) {
  w.open("MainMenu", json{{"format", 1}, {"objects", objects}}.dump());
  for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
}

bool near(engine::Vec3 a, engine::Vec3 b) {
  return engine::Vec3::distance(a, b) < 1e-3f;
}

TEST(MenuCameraController, OrbitsTheShownVehicleAndStartsAgainOnTheNext) {
  gametest::GameWorld w;
  open(w, {{{"name", "A"}, {"tag", "Player"}, {"position", {0, 0, 0}}},
           {{"name", "B"}, {"tag", "Player"}, {"position", {10, 0, 0}}},
           {{"name", "Camera"}, {"components", {{{"type", "MenuCameraController"}}}}}});
  auto& cam = *w->findByPath("Camera")->component<game::MenuCameraController>();
  ASSERT_EQ(cam.target.get(), w->findByPath("A"));

  // A frame long enough for frame time x rotationSpeed >= 1 jumps straight to the orbit position.
  w->step(1.0f / 3);
  EXPECT_TRUE(near(w->findByPath("Camera")->position(), {0, 0.5f, -5}));

  // Dragging upwards lowers the pitch, which stays within -30 to 60; the yaw keeps adding up.
  const struct {
    // Look input is scaled by 5 and the frame time. A look of 30 up gives -50, held at -30; 100
    // down then gives about 137, held at 60; 200 sideways gives a yaw of about 333, which is not
    // wrapped. The pitch stays at 60 in the last step because that look has no vertical part.
    engine::Vec2 look;
    float yaw, pitch;
  } steps[] = {{{0, 30}, 0, -30}, {{0, -100}, 0, 60}, {{200, 0}, 200 * 5.0f / 3, 60}};
  for (auto& s : steps) {
    cam.OnLook(game::MenuCameraController::LookPhase::Performed, s.look);
    w->step(1.0f / 3);
    EXPECT_FLOAT_EQ(cam.rotationX, s.yaw);
    EXPECT_FLOAT_EQ(cam.rotationY, s.pitch);
  }
  cam.OnLook(game::MenuCameraController::LookPhase::Cancelled, {});
  EXPECT_EQ(cam.inputDelta.x, 0);

  // Browsing hides one vehicle and shows another. The camera has to notice that its target went
  // inactive, take the other tagged object and drop the angles built up on the old one.
  w->findByPath("A")->setActive(false);
  w->step(1.0f / 60);
  EXPECT_EQ(cam.target.get(), w->findByPath("B"));
  EXPECT_FLOAT_EQ(cam.rotationX, 0);
  EXPECT_FLOAT_EQ(cam.rotationY, 0);
}

TEST(MenuCameraController, ADragTurnsTheOrbitUnlessItStartsOnTheInterface) {
  for (bool onUi : {false, true}) {
    SCOPED_TRACE(onUi ? "pressed on a slider" : "pressed on the showroom");
    gametest::GameWorld w;
    open(w, {{{"name", "A"}, {"tag", "Player"}},
             {{"name", "Camera"}, {"components", {{{"type", "MenuCameraController"}}}}}});
    auto& cam = *w->findByPath("Camera")->component<game::MenuCameraController>();
    // The pointer is parked and a frame run before the press, so the jump to the starting point is
    // not counted as part of the drag.
    w->input().movePointer({100, 100});
    w->step(0.1f);
    // What lies under the pointer at the moment of the press decides the whole drag. Leaving the
    // slider afterwards must not hand the movement to the camera.
    w->input().setPointerOverUi(onUi);
    w->input().pressMouse(0);
    w->step(0.1f);
    w->input().setPointerOverUi(false);  // the drag leaves the element
    for (int i = 0; i < 3; ++i) {
      w->input().movePointer({100 + 10.0f * (i + 1), 100});
      w->step(0.1f);
    }
    w->input().releaseMouse(0);
    w->step(0.1f);
    // 10 pixels a frame for three frames at 5 degrees per unit per second and 0.1 s frames.
    EXPECT_FLOAT_EQ(cam.rotationX, onUi ? 0.0f : 15.0f);
    EXPECT_EQ(cam.inputDelta.x, 0) << "the release ends the look";
  }
}

TEST(ShowroomBehaviours, FrameStepsFollowTheirRules) {
  gametest::GameWorld w;
  open(w, {{{"name", "Zoom"},
            {"components", {{{"type", "Camera"}, {"fieldOfView", 45}}, {{"type", "CameraZoom"}}}}},
           {{"name", "Table"}, {"components", {{{"type", "CarContainerAnimation"}}}}},
           {{"name", "Follow"}, {"position", {1, 2, 3}}, {"components", {{{"type", "CameraController"}}}}},
           {{"name", "Quit"}, {"components", {{{"type", "Quit"}}}}}});
  // A reference, so later reads of fov see the camera's current value.
  auto& fov = w->findByPath("Zoom")->component<engine::Camera>()->fieldOfView;
  auto yaw = [&] { return w->findByPath("Table")->localEulerAngles().y; };
  float before = yaw();
  for (int i = 0; i < 4; ++i) w->step(1.0f / 60);
  EXPECT_NEAR(yaw() - before, 2.0f, 1e-3f) << "half a degree per frame, whatever the frame time";
  EXPECT_TRUE(near(w->findByPath("Follow")->position(), {1, 2, 3})) << "no \"Player\": the frame is skipped";

  w->input().pressKey(engine::Key::Z);
  w->step(0.1f);
  // Holding Z eases towards 30 by 0.3 of the gap in a 0.1 s frame: 45 becomes 40.5. Letting go
  // eases back to 45 in the same way, giving 41.85.
  EXPECT_NEAR(fov, 45 + (30 - 45) * 0.3f, 1e-3f);
  w->input().releaseKey(engine::Key::Z);
  float held = fov;
  w->step(0.1f);
  EXPECT_NEAR(fov, held + (45 - held) * 0.3f, 1e-3f);

  w->input().pressKey(engine::Key::Escape);
  w->step(1.0f / 60);
  EXPECT_FALSE(w->quitRequested()) << "no key set: never quits";
}

TEST(CursorScript, ThePointerOverTheColliderChangesTheCursor) {
  gametest::GameWorld w;
  // The sprites are stored before the scene opens, since its CursorScript names them.
  for (const char* c : {"Plain", "Hand", "Panel"})
    w.content->put(std::string("sprites/") + c + ".sprite", R"({"format": 1})");
  open(w,
       {{{"name", "Eye"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}, {"main", true}}}}},
        {{"name", "Car"},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
           {{"type", "CursorScript"}, {"Default", "Plain"}, {"Over", "Hand"}, {"OverUI", "Panel"}}}}}});
  w->render().viewSize = {1280, 720};
  auto cursor = [&] { return w->render().cursor ? w->render().cursor->name : std::string(); };
  EXPECT_EQ(cursor(), "Plain");
  const struct {
    engine::Vec2 pointer;
    const char* shown;
  } moves[] = {{{640, 360}, "Hand"}, {{660, 350}, "Hand"}, {{20, 20}, "Plain"}, {{640, 700}, "Plain"}};
  // The middle of the 1280 x 720 view looks straight at the box, and 20 pixels aside still hits
  // it. The last two points miss it, which brings the default cursor back.
  for (auto& m : moves) {
    SCOPED_TRACE(m.pointer.x);
    w->input().movePointer(m.pointer);
    w->step(1.0f / 60);
    EXPECT_EQ(cursor(), m.shown);
  }
  auto& script = *w->findByPath("Car")->component<game::CursorScript>();
  // The interface calls change the cursor at once, without a frame. The pointer is still off the
  // collider, so leaving the interface gives the default cursor, not the hand.
  script.OnUIEnter();
  EXPECT_EQ(cursor(), "Panel");
  script.OnUIExit();
  EXPECT_EQ(cursor(), "Plain");
}

}  // namespace
