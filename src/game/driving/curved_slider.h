#pragma once
// The dashboard's curved bar gauges and the speed-dependent tail, fed by the dashboard controller's digital
// readings once per frame: the revolutions bar is full at 8600 rpm, the speed bar at 331 km/h, and the tail
// shows its upper object above 100 km/h.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "engine/vehicle_changer.h"

namespace game {

class CurvedSlider : public engine::Behaviour {
 public:
  static constexpr float kFullScaleRpm = 8600;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::DashboardController> Dash;
  // The fill at full scale: the gauge's arc covers this much of the image's circle.
  float maxFillAmount = 0.65f;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<CurvedSlider>& c);
  static float fillFor(float rpm, float maxFill);
};

class CurvedSliderKMH : public engine::Behaviour {
 public:
  static constexpr float kFullScaleKmh = 331;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::DashboardController> Dash;
  float maxFillAmount = 0.65f;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<CurvedSliderKMH>& c);
  static float fillFor(float kmh, float maxFill);
};

class SpeedTail : public engine::Behaviour {
 public:
  static constexpr float kTailSpeedKmh = 100;
  engine::Ref<engine::DashboardController> Dash;
  engine::Ref<engine::SceneObject> TailUp;
  engine::Ref<engine::SceneObject> TailDown;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<SpeedTail>& c);
  static void show(float kmh, const engine::Ref<engine::SceneObject>& up,
                   const engine::Ref<engine::SceneObject>& down);
};

}  // namespace game
