#pragma once
// A race on a driving map: RaceManagerScript counts the start down and then shows the race interface and the
// one opponent of the stored difficulty; FinishLineScript decides win or loss by who crosses first and hands
// over to the interstitial advert; CheckpointTrigger hands the course over to the next checkpoint; and
// BotActivatorScript switches opponents tagged "Bot" on while they are inside its volume.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class InterstitialAds;

class RaceManagerScript : public engine::Behaviour {
 public:
  // Seconds of game time before the start.
  float targetTime = 10;
  engine::Ref<engine::Label> CountdownText;
  // Kept for the scene files only.
  engine::Ref<engine::SceneObject> FailedUI;
  engine::Ref<engine::SceneObject> RaceAssets;
  engine::Ref<engine::SceneObject> PoliceContainer;
  engine::Ref<engine::SceneObject> FinishLine;
  engine::Ref<engine::SceneObject> Canvas;
  engine::Ref<engine::SceneObject> TextHolder;
  // Copies of "Difficulty" (0 easy, 1 medium, 2 hard, other: no opponent) and "Race"; the editor values are
  // the defaults for absent keys.
  int Difficulty = 0;
  int Race = 0;
  engine::Ref<engine::SceneObject> EasyBot;
  engine::Ref<engine::SceneObject> MediumBot;
  engine::Ref<engine::SceneObject> HardBot;

  void onStart() override;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<RaceManagerScript>& c);

 private:
  void timerEnded();
  bool started_ = false;
};

class FinishLineScript : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> WinUI;
  engine::Ref<engine::SceneObject> LoseUI;
  engine::Ref<InterstitialAds> Ads;

  void onVolumeEnter(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<FinishLineScript>& c);

 private:
  void finish(const engine::Ref<engine::SceneObject>& panel);
};

class CheckpointTrigger : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> NextObject;

  void onVolumeEnter(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<CheckpointTrigger>& c);
};

class BotActivatorScript : public engine::Behaviour {
 public:
  void onVolumeEnter(engine::Collider& other) override;
  void onVolumeExit(engine::Collider& other) override;
  static void reflect(engine::ClassBuilder<BotActivatorScript>& c);
};

}  // namespace game
