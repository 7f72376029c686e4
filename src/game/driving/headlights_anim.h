#pragma once
// Keeps the headlight model's animator in "OpenLights" while the vehicle's low beam is on and in
// "CloseLights" otherwise; the state is asked for every frame.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"
#include "engine/vehicle_controller.h"

namespace game {

class HeadlightsAnim : public engine::Behaviour {
 public:
  engine::Ref<engine::VehicleController> Car;
  engine::Ref<engine::Animator> animator;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<HeadlightsAnim>& c);
};

}  // namespace game
