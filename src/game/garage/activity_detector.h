#pragma once
// The showroom's idle attract mode: after more than inactivityThreshold seconds of game time without a touch
// or a click, the interactive camera and the menu interface go off and the path cameras, the animated camera
// and the attract interface come on; the next touch or click switches back.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class ActivityDetector : public engine::Behaviour {
 public:
  float inactivityThreshold = 10;
  engine::Ref<engine::SceneObject> CameraAction;
  engine::Ref<engine::SceneObject> Canvas;
  engine::Ref<engine::SceneObject> PathCamera1;
  engine::Ref<engine::SceneObject> PathCamera2;
  engine::Ref<engine::SceneObject> PathCamera3;
  engine::Ref<engine::SceneObject> Canvas2;
  engine::Ref<engine::SceneObject> AnimatorCamera;
  float lastInteractionTime = 0;

  void onStart() override;
  void onFrame() override;

  void HandleUserActivity();
  void HandleUserInactivity();

  static void reflect(engine::ClassBuilder<ActivityDetector>& c);

 private:
  void switchAttract(bool on);
};

}  // namespace game
