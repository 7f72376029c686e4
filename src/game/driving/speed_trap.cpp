/*
 * Runs delayed one-second ticks that call themselves again by name, and hangs the wanted state of
 * a speed trap on them. A stay in the volume turns the wanted state on, leaving it calls Begin,
 * and the end of the countdown turns it off through countdownEnded. The siren code shares none of
 * this and polls its car's speed each frame.
 */
#include "game/driving/speed_trap.h"

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

void TickCountdown::Begin() {
  if (isCountingDown) return;
  // A tick still pending from an earlier exit would shorten this countdown.
  cancelInvoke("_tick");
  isCountingDown = true;
  timeRemaining = duration;
  invoke("_tick", 1);
}

void TickCountdown::_tick() {
  timeRemaining -= 1;
  // With a duration of 15 the first tick leaves 14 and the fifteenth leaves 0, so the end comes
  // about 15 seconds after Begin.
  if (timeRemaining >= 1) {
    invoke("_tick", 1);
    return;
  }
  // Cleared before the hook, so an override could call Begin again without being stopped by its
  // guard.
  isCountingDown = false;
  if (timeRemaining == 0) countdownEnded();
}

void SpeedTriggerScript::onVolumeStay(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  Player = other.object().componentInParent<engine::OldCarController>();
  isCountingDown = false;
  // A player's collider without the older car package cannot be measured, so it is never wanted.
  if (Player && Player->speedKmh() > static_cast<float>(SpeedLimit)) {
    if (Police1) Police1->setTargetTag("Player");
    setWanted(true);
  }
}

void SpeedTriggerScript::onVolumeExit(engine::Collider& other) {
  if (other.object().compareTag("Player")) Begin();
}

void SpeedTriggerScript::countdownEnded() {
  if (Police1) Police1->setTargetTag("Nothing");
  setWanted(false);
  Player = {};
}

void SpeedTriggerScript::setWanted(bool on) {
  switchObject(Siren1, on);
  switchObject(RedLight, on);
  switchObject(BlueLight, on);
  switchObject(WantedText, on);
}

void SpeedTriggerScript::reflect(engine::ClassBuilder<SpeedTriggerScript>& c) {
  c.field("Police1", &SpeedTriggerScript::Police1).field("Siren1", &SpeedTriggerScript::Siren1);
  reflectCountdown(c);
  c.field("RedLight", &SpeedTriggerScript::RedLight)
      .field("BlueLight", &SpeedTriggerScript::BlueLight)
      .field("WantedText", &SpeedTriggerScript::WantedText)
      .field("Player", &SpeedTriggerScript::Player)
      .field("PlayerSpeed", &SpeedTriggerScript::PlayerSpeed)
      .field("SpeedLimit", &SpeedTriggerScript::SpeedLimit);
}

void PoliceTaxTrigger::onVolumeEnter(engine::Collider& other) {
  if (other.object().compareTag("Player")) Begin();
}

void PoliceTaxTrigger::reflect(engine::ClassBuilder<PoliceTaxTrigger>& c) {
  // Registers the inherited countdown members on this type; it has none of its own.
  reflectCountdown(c);
}

void PoliceSirenAudio::onFrame() {
  engine::AudioSource* siren = PoliceSiren.get();
  if (!siren || !PoliceCarController) return;
  if (PoliceCarController->speedKmh() >= kMovingKmh) {
    // Asked to play only when silent, so a sounding siren is not started anew each frame. At 10
    // km/h it sounds, at 9.9 it stops.
    if (!siren->isPlaying()) siren->play();
  } else {
    siren->stop();
  }
}

void PoliceSirenAudio::reflect(engine::ClassBuilder<PoliceSirenAudio>& c) {
  c.field("PoliceCarController", &PoliceSirenAudio::PoliceCarController)
      .field("PoliceSiren", &PoliceSirenAudio::PoliceSiren);
}

}  // namespace game
