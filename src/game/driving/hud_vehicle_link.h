#pragma once
// Ties the driving HUD to the vehicle its dashboard shows, which is spawned (or, in a level, placed) only
// after the scene has loaded: the cabin gear and speed texts and the older package's displays below this
// object read the older-package view on that vehicle. It also switches the vehicle's low beam, from the
// HUD's lights button or the L key, and shifts its gears from the on-screen shifters of the manual box.
// The cabin gear text knows no reverse, so while the vehicle reverses `ReverseGear` shows in place of
// `GearDisplay`.
#include "engine/behaviour.h"
#include "engine/old_car_controller.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_changer.h"

namespace game {

class HudVehicleLink : public engine::Behaviour {
 public:
  engine::Ref<engine::DashboardController> Dash;
  engine::Ref<engine::SceneObject> GearDisplay;
  engine::Ref<engine::SceneObject> ReverseGear;

  void onFrame() override;
  void ToggleLights();
  void ShiftUp();
  void ShiftDown();
  static void reflect(engine::ClassBuilder<HudVehicleLink>& c);

 private:
  engine::Ref<engine::VehicleController> linked_;
  bool everLinked_ = false;

  engine::VehicleController* vehicle() const;
  void showReverse(bool reversing);
};

}  // namespace game
