/*
 * Runs a show-then-load pair on a repeating timer that onStart sets and onDestroyed cancels. Both
 * refer to DoSomething by the same string, so a rename has to reach both calls and reflect().
 */
#include "game/ads/repeat_action.h"

#include "engine/reflection.h"
#include "engine/text_format.h"
#include "engine/world.h"

namespace game {

void RepeatAction::reflect(engine::ClassBuilder<RepeatAction>& c) {
  c.field("intervalInSeconds", &RepeatAction::intervalInSeconds)
      .field("AdsManager", &RepeatAction::AdsManager)
      .method("DoSomething", &RepeatAction::DoSomething);
}

// The negated comparison turns away NaN as well as zero and negative intervals.
void RepeatAction::onStart() {
  // Without a positive interval the engine would call once and never again, which is not a repeat.
  if (!(intervalInSeconds > 0)) {
    log().error("RepeatAction on '" + object().path() + "' has an interval of " +
                engine::floatText(intervalInSeconds) + " seconds: no interstitial ads are repeated.");
    return;
  }
  invokeRepeating("DoSomething", intervalInSeconds, intervalInSeconds);
}

void RepeatAction::onDestroyed() {
  cancelInvoke("DoSomething");
}

void RepeatAction::DoSomething() {
  if (!AdsManager) {
    log().error("RepeatAction on '" + object().path() + "' has no AdsManager set.");
    return;
  }
  // The load puts a new request in place of the held advert, so the show has to come first.
  AdsManager->ShowInterstitialAd();
  AdsManager->LoadInterstitialAd();
}

}  // namespace game
