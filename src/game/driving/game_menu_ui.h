#pragma once
// The driving scene's settings panel: how the car is steered (on-screen wheel, left and right buttons, device
// tilt or screen touch), how throttle and brake are given (on-screen pedals, tilt or touch), the gearbox, and
// the engine's quality level, shadow cascades and render scale. Each choice takes effect at once, shows or
// hides the matching on-screen controls and is stored; when the scene starts the stored choices come back
// before the first frame is drawn.
#include <string>

#include "engine/behaviour.h"
#include "engine/mobile_input.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_controller.h"

namespace game {

class InterstitialAds;

class VehicleAssigner;

class GameMenuUI : public engine::Behaviour {
 public:
  // What a first start applies while "Shadows" and "Quality" are still absent.
  static constexpr int kFirstStartCascades = 4;
  static constexpr int kFirstStartQuality = 2;

  // Kept for the scene files; nothing reads it.
  engine::Ref<InterstitialAds> interstitialAds;
  engine::Ref<engine::MobileInput> TouchInput;
  engine::Ref<game::VehicleAssigner> VehicleAssigner;
  engine::Ref<engine::SceneObject> LeftButton;
  engine::Ref<engine::SceneObject> RightButton;
  engine::Ref<engine::SceneObject> SteeringWheel;
  engine::Ref<engine::SceneObject> GasPedal;
  engine::Ref<engine::SceneObject> BrakePedal;
  engine::Ref<engine::SceneObject> Shifters;

  void onStart() override;
  void onFrame() override;

  void SetSteeringWheel();
  void SetSteeringButtons();
  void SetSteeringAccelerometer();
  void SetSteeringScreen();
  void SetVerticalButtons();
  void SetVerticalAccelerometer();
  void SetVerticalScreen();
  void SetAutoGearbox();
  void SetManualGearbox();
  void Graphics(int quality);
  void Shadows(int quality);
  void RenderScale(float quality);
  void InitializeSettings();
  static void reflect(engine::ClassBuilder<GameMenuUI>& c);

  // The vehicle the gearbox applies to: the spawned one, else the changer's current one (a parking or
  // transport level's own vehicle); nullptr while there is none.
  engine::VehicleController* currentVehicle() const;

 private:
  // The steps of one choice without storing it; the buttons store, the start-up does not.
  void steering(const std::string& type);
  void driving(const std::string& type);
  void gearbox(const std::string& type);
  void applyTransmission(engine::VehicleController* car, const std::string& type);
  // The stored scale as the renderer can take it, with a warning when it could not.
  float usableRenderScale();

  // The vehicle that last got the stored gearbox, so that a vehicle made current later gets it too.
  engine::Ref<engine::VehicleController> geared_;
};

}  // namespace game
