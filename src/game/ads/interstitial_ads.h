#pragma once
// Holds at most one interstitial advert and offers its load and its show. The menu preloads one when it
// starts, the race finish line loads and shows one, and the Randomiser and RepeatAction triggers drive it.
// A closed advert is followed by the load of the next one.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/ads/full_screen_slot.h"
#include "services/ads/full_screen_ad.h"

namespace game {

class InterstitialAds : public engine::Behaviour {
 public:
  void onDestroyed() override;

  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void RegisterEventHandlers(services::InterstitialAd& interstitialAd);

  // None before a load completes and right after a new load starts.
  const std::shared_ptr<services::InterstitialAd>& interstitialAd() const { return _interstitialAd.ad(); }
  static void reflect(engine::ClassBuilder<InterstitialAds>& c);

 private:
  std::string _adUnitId = "citydrive-interstitial";
  FullScreenSlot<services::InterstitialAd> _interstitialAd;
};

}  // namespace game
