/*
 * Plays the chase as a race between a countdown and a catch, with the timer object deciding which
 * one counts. PoliceChase reads the stored mode at start and switches the chase assets and timer
 * to match. CountdownTimer shows the win panel and destroys its own object at zero, while a catch
 * shows the failure panel and destroys the timer first. The panel buttons then restore the time
 * scale and load a scene.
 */
#include "game/driving/police_chase.h"

#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"

namespace game {

void PoliceChase::onStart() {
  ChaseMode = prefs().getInt("ChaseMode", ChaseMode);
  Money = prefs().getInt("Money", 0);
  if (ChaseMode == 1) {
    switchObject(ChaseAssets, true);
    switchObject(TimerObj, true);
    // Starts after the map's own police switch, so the free-roam police stay away from the chase.
    switchObject(PoliceContainer, false);
  } else {
    // PoliceContainer is not touched here, so the free-roam police keep the state the map's own
    // switch gave them.
    switchObject(ChaseAssets, false);
    switchObject(TimerObj, false);
  }
}

void PoliceChase::Retry() {
  world().loadSceneAsync("Demo");
  ChaseMode = 1;
  world().time().setTimeScale(1);
  // Stored so that the reloaded scene chases again even if its own setting is 0.
  prefs().setInt("ChaseMode", 1);
}

void PoliceChase::Continue() {
  world().time().setTimeScale(1);
  world().loadSceneAsync("MainMenu");
  // A second press while the menu is still loading must not add the reward again.
  if (!rewardPaid_) {
    rewardPaid_ = true;
    Money = addToBalance(prefs(), kReward);
  }
  leaveChase();
}

void PoliceChase::Quit() {
  // A catch leaves the time scale at 0.1, which would otherwise slow whatever comes next.
  world().time().setTimeScale(1);
  world().loadSceneAsync("MainMenu");
  leaveChase();
}

void PoliceChase::leaveChase() {
  ChaseMode = 0;
  // Without the key each scene's own setting decides again: the chase map still chases when it is next
  // opened from the menu, and no other map does.
  prefs().deleteKey("ChaseMode");
}

void PoliceChase::reflect(engine::ClassBuilder<PoliceChase>& c) {
  c.field("ChaseMode", &PoliceChase::ChaseMode)
      .field("ChaseAssets", &PoliceChase::ChaseAssets)
      .field("PoliceContainer", &PoliceChase::PoliceContainer)
      .field("TimerObj", &PoliceChase::TimerObj)
      .field("Money", &PoliceChase::Money)
      .method("Retry", &PoliceChase::Retry)
      .method("Continue", &PoliceChase::Continue)
      .method("Quit", &PoliceChase::Quit);
}

void CountdownTimer::onFrame() {
  if (CountdownText) CountdownText->setText(engine::floatText(targetTime));
  targetTime -= time().deltaTime();
  if (targetTime <= 0) timerEnded();
}

void CountdownTimer::timerEnded() {
  switchObject(WinUI, true);
  switchObject(ChaseAssets, false);
  world().destroy(&object());
}

void CountdownTimer::reflect(engine::ClassBuilder<CountdownTimer>& c) {
  c.field("targetTime", &CountdownTimer::targetTime)
      .field("CountdownText", &CountdownTimer::CountdownText)
      .field("WinUI", &CountdownTimer::WinUI)
      .field("ChaseAssets", &CountdownTimer::ChaseAssets)
      .field("TextPanel", &CountdownTimer::TextPanel);
}

void PoliceTrigger::onVolumeEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  engine::SceneObject* timer = Timer.get();
  // Destruction is deferred, so after a win in the same frame the timer may still be there; the
  // pending check keeps that win from also showing the failure panel.
  if (!timer || timer->destroyPending()) return;
  world().time().setTimeScale(0.1f);
  switchObject(FailedUI, true);
  // Without its timer the chase can no longer be won, and further catches return above.
  world().destroy(timer);
}

void PoliceTrigger::reflect(engine::ClassBuilder<PoliceTrigger>& c) {
  c.field("FailedUI", &PoliceTrigger::FailedUI).field("Timer", &PoliceTrigger::Timer);
}

}  // namespace game
