#pragma once
// A stand-alone countdown that a scene may carry: it shows the time left and tells its subscribers when the
// time is up.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class ParkingTimer : public engine::Behaviour {
 public:
  float timerDuration = 60;
  float currentTime = 0;
  // May be left empty.
  engine::Ref<engine::Label> timerText;
  engine::Event<> OnTimerEnd;
  bool timerRunning = false;

  void onStart() override;
  void onFrame() override;
  void StartTimer(float duration);
  static void reflect(engine::ClassBuilder<ParkingTimer>& c);
};

}  // namespace game
