#pragma once
// On-screen indicators of the older package's dashboard display: a lamp that shows while the shown car's
// engine turns at or above a threshold, and the bar of its remaining nitrous.
#include "engine/behaviour.h"
#include "engine/old_car_controller.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class RPMindicator : public engine::Behaviour {
 public:
  float minRPM = 0;
  engine::Ref<engine::OldDashboardDisplay> Canvas;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<RPMindicator>& c);
};

class NOSslider : public engine::Behaviour {
 public:
  engine::Ref<engine::OldDashboardDisplay> Canvas;
  // The value shown last.
  float NOSremaining = 0;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<NOSslider>& c);
};

}  // namespace game
