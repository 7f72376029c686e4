#pragma once
// An interstitial trigger on a repeating game-time timer: every intervalInSeconds it shows the interstitial
// that the previous tick (or the menu's preload) loaded, then loads the next one. The timer ends with the
// object.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/ads/interstitial_ads.h"

namespace game {

class RepeatAction : public engine::Behaviour {
 public:
  float intervalInSeconds = 180;
  engine::Ref<InterstitialAds> AdsManager;

  void onStart() override;
  void onDestroyed() override;
  void DoSomething();

  static void reflect(engine::ClassBuilder<RepeatAction>& c);
};

}  // namespace game
