#pragma once
// An interstitial trigger with a one-in-five chance: each TryAction (from a button or an animation of the
// scene) either loads and shows an interstitial or does nothing. The show comes right after the load, so it
// finds the advert not ready and the new one waits for the next show.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/ads/interstitial_ads.h"

namespace game {

class Randomiser : public engine::Behaviour {
 public:
  engine::Ref<InterstitialAds> Ads;

  void TryAction();
  void DoSomething();

  static void reflect(engine::ClassBuilder<Randomiser>& c);
};

}  // namespace game
