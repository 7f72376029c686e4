/*
 * Turns each settings choice into a change of the running game and a stored preference, and
 * replays the stored choices at scene start. The public Set methods call a private step (steering,
 * driving or gearbox) and then write the preference; InitializeSettings calls the same steps with
 * the stored text and leaves the preferences alone. The gearbox needs a vehicle, which can appear
 * or change later, so geared_ remembers the one last handled and onFrame compares it with the
 * current one. Quality, shadows and render scale go straight to the renderer.
 */
#include "game/driving/game_menu_ui.h"

#include <cmath>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/ads/interstitial_ads.h"
#include "game/driving/vehicle_assigner.h"
#include "game/object_switch.h"

namespace game {

namespace {

// Limits for a render scale read back from storage: 0.05 becomes 0.1 and 3.0 becomes 2.0.
constexpr float kMinRenderScale = 0.1f;
constexpr float kMaxRenderScale = 2.0f;

}  // namespace

void GameMenuUI::reflect(engine::ClassBuilder<GameMenuUI>& c) {
  c.field("interstitialAds", &GameMenuUI::interstitialAds)
      .field("TouchInput", &GameMenuUI::TouchInput)
      .field("VehicleAssigner", &GameMenuUI::VehicleAssigner)
      .field("LeftButton", &GameMenuUI::LeftButton)
      .field("RightButton", &GameMenuUI::RightButton)
      .field("SteeringWheel", &GameMenuUI::SteeringWheel)
      .field("GasPedal", &GameMenuUI::GasPedal)
      .field("BrakePedal", &GameMenuUI::BrakePedal)
      .field("Shifters", &GameMenuUI::Shifters)
      .method("SetSteeringWheel", &GameMenuUI::SetSteeringWheel)
      .method("SetSteeringButtons", &GameMenuUI::SetSteeringButtons)
      .method("SetSteeringAccelerometer", &GameMenuUI::SetSteeringAccelerometer)
      .method("SetSteeringScreen", &GameMenuUI::SetSteeringScreen)
      .method("SetVerticalButtons", &GameMenuUI::SetVerticalButtons)
      .method("SetVerticalAccelerometer", &GameMenuUI::SetVerticalAccelerometer)
      .method("SetVerticalScreen", &GameMenuUI::SetVerticalScreen)
      .method("SetAutoGearbox", &GameMenuUI::SetAutoGearbox)
      .method("SetManualGearbox", &GameMenuUI::SetManualGearbox)
      .method("Graphics", &GameMenuUI::Graphics)
      .method("Shadows", &GameMenuUI::Shadows)
      .method("RenderScale", &GameMenuUI::RenderScale)
      // After the vehicle spawner, so that the stored gearbox finds the spawned vehicle.
      .startOrder(50);
}

engine::VehicleController* GameMenuUI::currentVehicle() const {
  if (!VehicleAssigner) return nullptr;
  if (engine::VehicleController* car = VehicleAssigner->currentActiveCar.get()) return car;
  return VehicleAssigner->VehicleChanger ? VehicleAssigner->VehicleChanger->current() : nullptr;
}

// Any text other than Wheel, Buttons or Accelerometer selects screen touch, so a caller with
// stored text has to check it first, as InitializeSettings does.
void GameMenuUI::steering(const std::string& type) {
  // Device tilt 0, on-screen wheel 1, buttons 2, screen touch 3.
  int source = type == "Wheel" ? 1 : type == "Buttons" ? 2 : type == "Accelerometer" ? 0 : 3;
  if (TouchInput) TouchInput->setSteeringSource(source);
  switchObject(LeftButton, type == "Buttons");
  switchObject(RightButton, type == "Buttons");
  switchObject(SteeringWheel, type == "Wheel");
}

// The source numbers differ from those of steering: buttons are 1 here and 2 there, screen touch 2
// here and 3 there.
void GameMenuUI::driving(const std::string& type) {
  // Device tilt 0, on-screen pedals 1, screen touch 2.
  int source = type == "Buttons" ? 1 : type == "Accelerometer" ? 0 : 2;
  if (TouchInput) TouchInput->setThrottleSource(source);
  switchObject(GasPedal, type == "Buttons");
  switchObject(BrakePedal, type == "Buttons");
}

void GameMenuUI::applyTransmission(engine::VehicleController* car, const std::string& type) {
  // Recorded even when car is null: that clears the earlier vehicle, so the next one to become
  // current differs from geared_ and onFrame gives it the stored gearbox.
  geared_ = car;
  if (car)
    car->setTransmission(type == "Manual" ? engine::TransmissionType::Manual
                                          : engine::TransmissionType::AutomaticSequential);
}

void GameMenuUI::gearbox(const std::string& type) {
  engine::VehicleController* car = currentVehicle();
  // A parking or transport level makes its own vehicle current later; it gets the gearbox then.
  if (!car)
    log().warning("GameMenuUI on '" + object().path() +
                  "' has no current vehicle yet; the gearbox goes to the next vehicle made current.");
  applyTransmission(car, type);
  switchObject(Shifters, type == "Manual");
}

void GameMenuUI::SetSteeringWheel() {
  steering("Wheel");
  prefs().setString("SteeringType", "Wheel");
}

void GameMenuUI::SetSteeringButtons() {
  steering("Buttons");
  prefs().setString("SteeringType", "Buttons");
}

void GameMenuUI::SetSteeringAccelerometer() {
  steering("Accelerometer");
  prefs().setString("SteeringType", "Accelerometer");
}

void GameMenuUI::SetSteeringScreen() {
  steering("Screen");
  prefs().setString("SteeringType", "Screen");
}

void GameMenuUI::SetVerticalButtons() {
  driving("Buttons");
  prefs().setString("DrivingType", "Buttons");
}

void GameMenuUI::SetVerticalAccelerometer() {
  driving("Accelerometer");
  prefs().setString("DrivingType", "Accelerometer");
}

void GameMenuUI::SetVerticalScreen() {
  driving("Screen");
  prefs().setString("DrivingType", "Screen");
}

// The choice is stored even with no vehicle present; onFrame reads it back once there is one.
void GameMenuUI::SetAutoGearbox() {
  gearbox("Automatic");
  prefs().setString("Gearbox", "Automatic");
}

void GameMenuUI::SetManualGearbox() {
  gearbox("Manual");
  prefs().setString("Gearbox", "Manual");
}

void GameMenuUI::Graphics(int quality) {
  world().render().setQualityLevel(quality, true);
  prefs().setInt("Quality", quality);
}

void GameMenuUI::Shadows(int quality) {
  // A count the renderer refuses is not stored, so the preference keeps its earlier value.
  if (world().render().trySetShadowCascades(quality)) prefs().setInt("Shadows", quality);
}

void GameMenuUI::RenderScale(float quality) {
  world().render().setRenderScale(quality);
  prefs().setFloat("RenderScale", quality);
}

float GameMenuUI::usableRenderScale() {
  // Read with two defaults: a stored text gives 1.0 here and -1.0 below, and the difference
  // exposes it, while a stored 0.5 gives 0.5 both times. An absent key yields 1.0 without a
  // warning.
  float stored = prefs().getFloat("RenderScale", 1.0f);
  // A value of another type reads as the default; a stored text is as unusable as a stored NaN.
  bool wrongType = prefs().hasKey("RenderScale") && prefs().getFloat("RenderScale", -1.0f) != stored;
  // NaN needs its own test because fmax and fmin return the other operand for it, which would give
  // the lower limit 0.1 instead of 1.0.
  float usable =
      std::isnan(stored) || wrongType ? 1.0f : std::fmin(std::fmax(stored, kMinRenderScale), kMaxRenderScale);
  // For a stored text both usable and stored are 1.0, so the comparison alone would miss it.
  if (wrongType || !(usable == stored))
    log().warning("The stored render scale cannot be used; the renderer draws at " +
                  engine::floatText(usable) + ".");
  return usable;
}

void GameMenuUI::InitializeSettings() {
  // A text that is not a known choice skips its step, which leaves those controls as they are.
  std::string steer = prefs().getString("SteeringType");
  if (steer == "Wheel" || steer == "Buttons" || steer == "Accelerometer" || steer == "Screen")
    steering(steer);
  std::string drive = prefs().getString("DrivingType");
  if (drive == "Buttons" || drive == "Accelerometer" || drive == "Screen") driving(drive);
  std::string box = prefs().getString("Gearbox");
  if (box == "Automatic" || box == "Manual") gearbox(box);

  world().render().setRenderScale(usableRenderScale());
  // A first start has no cascade count or quality stored; it gets the defaults without storing them, and an
  // unusable stored count leaves the cascades as they are without stopping the quality step.
  world().render().trySetShadowCascades(prefs().getInt("Shadows", kFirstStartCascades));
  world().render().setQualityLevel(prefs().getInt("Quality", kFirstStartQuality), true);
}

void GameMenuUI::onStart() {
  InitializeSettings();
  prefs().setInt("LSdirection", 0);
}

void GameMenuUI::onFrame() {
  // A level's own vehicle, made current after the scene started, gets the stored gearbox too.
  engine::VehicleController* car = currentVehicle();
  // While the vehicle stays the same the preferences are not read. With no valid gearbox stored,
  // geared_ stays unchanged and the check repeats on the next frame.
  if (!car || car == geared_.get()) return;
  std::string box = prefs().getString("Gearbox");
  if (box == "Automatic" || box == "Manual") applyTransmission(car, box);
}

}  // namespace game
