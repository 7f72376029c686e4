#pragma once
// Hides the panel it sits on a set time after the panel was shown; every showing starts the time again. The
// time is the engine's scaled game time.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class AutoCloseSelf : public engine::Behaviour {
 public:
  float deactivateTime = 5.0f;
  // A countdown is running.
  bool isActive = false;
  // Game time at which the panel was last shown.
  float activationTime = 0.0f;

  void onActivate() override;
  void onFrame() override;

  static void reflect(engine::ClassBuilder<AutoCloseSelf>& c);
};

}  // namespace game
