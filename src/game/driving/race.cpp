/*
 * Carries a race from its start countdown to the finish by switching scene objects on and off.
 * RaceManagerScript hides the race interface, counts down, then reveals it with the opponent
 * chosen by difficulty. From there trigger volumes take over: each checkpoint enables the next
 * object and disables itself, and the finish line shows a result panel, removes itself and turns
 * to the adverts. The parts share no state in code; they are linked by scene references and object
 * tags.
 */
#include "game/driving/race.h"

#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/ads/interstitial_ads.h"
#include "game/object_switch.h"

namespace game {

void RaceManagerScript::onStart() {
  // The field's own value is the fallback, so a scene can set a difficulty that applies until the
  // key is stored.
  Difficulty = prefs().getInt("Difficulty", Difficulty);
  Race = prefs().getInt("Race", Race);
  switchObject(Canvas, false);
  switchObject(TextHolder, true);
}

void RaceManagerScript::onFrame() {
  if (CountdownText) CountdownText->setText(engine::floatText(targetTime));
  targetTime -= time().deltaTime();
  // The time keeps falling below zero in later frames, so started_ is what limits the start to one
  // run.
  if (targetTime <= 0 && !started_) timerEnded();
}

void RaceManagerScript::timerEnded() {
  started_ = true;
  switchObject(Canvas, true);
  if (engine::SceneObject* holder = TextHolder.get()) world().destroy(holder);
  // The order must match the difficulty numbers: 0 picks EasyBot and 2 picks HardBot. The array
  // holds pointers to the references, so none is copied.
  const engine::Ref<engine::SceneObject>* bots[] = {&EasyBot, &MediumBot, &HardBot};
  if (Difficulty >= 0 && Difficulty <= 2) switchObject(*bots[Difficulty], true);
}

void RaceManagerScript::reflect(engine::ClassBuilder<RaceManagerScript>& c) {
  c.field("targetTime", &RaceManagerScript::targetTime)
      .field("CountdownText", &RaceManagerScript::CountdownText)
      .field("FailedUI", &RaceManagerScript::FailedUI)
      .field("RaceAssets", &RaceManagerScript::RaceAssets)
      .field("PoliceContainer", &RaceManagerScript::PoliceContainer)
      .field("FinishLine", &RaceManagerScript::FinishLine)
      .field("Canvas", &RaceManagerScript::Canvas)
      .field("TextHolder", &RaceManagerScript::TextHolder)
      .field("Difficulty", &RaceManagerScript::Difficulty)
      .field("Race", &RaceManagerScript::Race)
      .field("EasyBot", &RaceManagerScript::EasyBot)
      .field("MediumBot", &RaceManagerScript::MediumBot)
      .field("HardBot", &RaceManagerScript::HardBot);
}

void FinishLineScript::onVolumeEnter(engine::Collider& other) {
  // The line goes only at the end of the frame, so a player and an opponent crossing in the same step both
  // count.
  if (other.object().compareTag("Player")) finish(WinUI);
  // Not an else branch, though one object normally carries a single tag. Opponents count here by
  // the tag "Enemy", not the "Bot" that BotActivatorScript looks for.
  if (other.object().compareTag("Enemy")) finish(LoseUI);
}

// Destroying the line is what ends the race, since later crossings then find no volume to enter.
void FinishLineScript::finish(const engine::Ref<engine::SceneObject>& panel) {
  switchObject(panel, true);
  world().destroy(&object());
  if (InterstitialAds* ads = Ads.get()) {
    // A load first would throw away the advert held now while the new one arrives later. Before the first
    // load of a visit nothing is held, and there is nothing to show.
    if (const auto& held = ads->interstitialAd(); held && held->canShow()) ads->ShowInterstitialAd();
    // Requested after the show, so the next advert can be ready for a later finish.
    ads->LoadInterstitialAd();
  }
}

void FinishLineScript::reflect(engine::ClassBuilder<FinishLineScript>& c) {
  c.field("WinUI", &FinishLineScript::WinUI)
      .field("LoseUI", &FinishLineScript::LoseUI)
      .field("Ads", &FinishLineScript::Ads);
}

void CheckpointTrigger::onVolumeEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  switchObject(NextObject, true);
  // Switched off rather than destroyed, so the checkpoint can be enabled again, for instance as
  // another checkpoint's NextObject on a looped course.
  object().setActive(false);
}

void CheckpointTrigger::reflect(engine::ClassBuilder<CheckpointTrigger>& c) {
  c.field("NextObject", &CheckpointTrigger::NextObject);
}

void BotActivatorScript::onVolumeEnter(engine::Collider& other) {
  if (other.object().compareTag("Bot")) other.object().setActive(true);
}

void BotActivatorScript::onVolumeExit(engine::Collider& other) {
  if (other.object().compareTag("Bot")) other.object().setActive(false);
}

// The class has no fields or scene-called methods, so there is nothing to register.
void BotActivatorScript::reflect(engine::ClassBuilder<BotActivatorScript>&) {}

}  // namespace game
