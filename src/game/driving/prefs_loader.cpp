/*
 * Applies the player's stored choices to a map when it starts and handles the way back to the
 * menu. The keys are read once into the fields, and the map's objects are switched from those
 * copies, so a key changed later has no effect until the next start. The reward button relies on
 * the difficulty read at that time, but adds to the balance currently stored.
 */
#include "game/driving/prefs_loader.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"

namespace game {

void PrefsLoader::onStart() {
  Difficulty = prefs().getInt("Difficulty", 0);
  // This is the one key that defaults to 1, so post-processing is on until it is turned off.
  PostProccessing = prefs().getInt("PostProcessing", 1);
  Police = prefs().getInt("Police", 0);
  Race = prefs().getInt("Race", 0);
  Money = prefs().getInt("Money", 0);
  Reflection = prefs().getInt("Reflection", 0);
  // Reflection and race accept any nonzero value, while post-processing and police need exactly 1:
  // a stored 2 switches the first pair on and the second pair off.
  switchObject(ReflectionProbe, Reflection != 0);
  switchObject(RaceAssets, Race != 0);
  switchObject(RaceManager, Race != 0);
  switchObject(PostProccessingObject, PostProccessing == 1);
  switchObject(PoliceContainer, Police == 1);
}

void PrefsLoader::LeaveScene() {
  world().loadSceneAsync("MainMenu");
}

void PrefsLoader::GetReward() {
  constexpr int kRewards[] = {1000, 2500, 5000};
  // The menu loads asynchronously, so the button can be pressed again before the scene goes.
  if (rewardPaid_) return;
  rewardPaid_ = true;
  // Difficulty is the index into the rewards, so 1 pays 2500. A value outside 0 to 2 skips the
  // payment, but the menu still loads.
  if (Difficulty >= 0 && Difficulty < static_cast<int>(std::size(kRewards))) {
    // Added to what the store holds now: the copy read at start misses anything earned since.
    Money = addToBalance(prefs(), kRewards[Difficulty]);
  }
  world().loadSceneAsync("MainMenu");
}

// The start order of -100 puts this ahead of PoliceChase, which can then switch PoliceContainer
// off for a chase.
void PrefsLoader::reflect(engine::ClassBuilder<PrefsLoader>& c) {
  c.field("PostProccessing", &PrefsLoader::PostProccessing)
      .field("Police", &PrefsLoader::Police)
      .field("PoliceChase", &PrefsLoader::PoliceChase)
      .field("Race", &PrefsLoader::Race)
      .field("Difficulty", &PrefsLoader::Difficulty)
      .field("Money", &PrefsLoader::Money)
      .field("Reflection", &PrefsLoader::Reflection)
      .field("TimerObj", &PrefsLoader::TimerObj)
      .field("ChaseAssets", &PrefsLoader::ChaseAssets)
      .field("PoliceContainer", &PrefsLoader::PoliceContainer)
      .field("PostProccessingObject", &PrefsLoader::PostProccessingObject)
      .field("RaceAssets", &PrefsLoader::RaceAssets)
      .field("RaceManager", &PrefsLoader::RaceManager)
      .field("ReflectionProbe", &PrefsLoader::ReflectionProbe)
      .method("LeaveScene", &PrefsLoader::LeaveScene)
      .method("GetReward", &PrefsLoader::GetReward)
      .startOrder(-100);
}

}  // namespace game
