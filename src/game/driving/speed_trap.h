#pragma once
// The speed trap of a street: a player inside the volume faster than its limit becomes wanted (a police car
// chases them with siren, lights and a notice), and the chase is called off after a countdown of one-second
// ticks from the moment the player left. PoliceTaxTrigger runs the same countdown alone; PoliceSirenAudio
// plays a police car's siren while the car moves.
#include "engine/behaviour.h"
#include "engine/old_ai_car.h"
#include "engine/old_car_controller.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

// A countdown of one-second delayed "_tick" calls on one counter. Starting it again while it runs does
// nothing; starting it after a stay in the volume (which clears isCountingDown) restarts the one chain.
class TickCountdown : public engine::Behaviour {
 public:
  int duration = 15;
  int timeRemaining = 0;
  bool isCountingDown = false;

  void Begin();
  void _tick();

 protected:
  // The counter reached exactly 0.
  virtual void countdownEnded() {}
  template <class T>
  static void reflectCountdown(engine::ClassBuilder<T>& c) {
    c.field("duration", &T::duration)
        .field("timeRemaining", &T::timeRemaining)
        .field("isCountingDown", &T::isCountingDown)
        .method("Begin", &T::Begin)
        .method("_tick", &T::_tick);
  }
};

class SpeedTriggerScript : public TickCountdown {
 public:
  engine::Ref<engine::OldAiCar> Police1;
  engine::Ref<engine::SceneObject> Siren1;
  engine::Ref<engine::SceneObject> RedLight;
  engine::Ref<engine::SceneObject> BlueLight;
  engine::Ref<engine::SceneObject> WantedText;
  // The player's car while it is in the trap or wanted.
  engine::Ref<engine::OldCarController> Player;
  // Kept for the scene files only.
  int PlayerSpeed = 0;
  // km/h; the player is wanted only above it.
  int SpeedLimit = 0;

  void onVolumeStay(engine::Collider& other) override;
  void onVolumeExit(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<SpeedTriggerScript>& c);

 protected:
  void countdownEnded() override;

 private:
  void setWanted(bool on);
};

class PoliceTaxTrigger : public TickCountdown {
 public:
  void onVolumeEnter(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<PoliceTaxTrigger>& c);
};

class PoliceSirenAudio : public engine::Behaviour {
 public:
  engine::Ref<engine::OldCarController> PoliceCarController;
  engine::Ref<engine::AudioSource> PoliceSiren;
  // km/h from which the siren sounds.
  static constexpr float kMovingKmh = 10;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<PoliceSirenAudio>& c);
};

}  // namespace game
