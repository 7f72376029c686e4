#pragma once
// The showroom camera: orbits the shown vehicle (the active object tagged targetTag), turned by a look input,
// glides after it and keeps looking at it. When the followed vehicle is switched off (another one is
// browsed) it takes the next tagged active one and starts its orbit again. The look input is a drag: while
// the left mouse button is held or one finger is on the screen, the pointer's movement in pixels per frame;
// a press that begins over the interface (a slider, a button) does not turn the camera.
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/reflection_fwd.h"

namespace game {

class MenuCameraController : public engine::Behaviour {
 public:
  enum class LookPhase { Waiting, Started, Performed, Cancelled };

  std::string targetTag = "Player";
  float rotationSpeed = 5;
  float distance = 5;
  float height = 0.5f;
  engine::Ref<engine::SceneObject> target;
  engine::Vec3 offset;
  float rotationX = 0;
  float rotationY = 0;
  engine::Vec2 inputDelta;

  void onStart() override;
  void onFrame() override;

  // A look action's report: started and performed carry the current value, cancelled ends the look.
  void OnLook(LookPhase phase, engine::Vec2 value);
  void FindNewTarget();
  void RotateCamera();
  void SmoothFollowTarget();

  static void reflect(engine::ClassBuilder<MenuCameraController>& c);

 private:
  void readDrag();
  bool dragging_ = false;
  // A press that began over the interface belongs to it until released.
  bool pressOnUi_ = false;
};

}  // namespace game
