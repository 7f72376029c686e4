/*
 * Requests an interstitial advert through a slot, shows the one held, and asks for the next when
 * it closes. Each successful load passes the new advert to RegisterEventHandlers, whose close
 * handler calls LoadInterstitialAd again, so the cycle goes on without an outside trigger.
 * ShowInterstitialAd works only with what the slot holds at that moment and neither starts a load
 * nor waits for one.
 */
#include "game/ads/interstitial_ads.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "services/ads/ad_service.h"

namespace game {

namespace {

// The texts are matched to the members of FullScreenTexts by position, so two swapped strings
// would still compile and log the wrong event.
constexpr FullScreenTexts kTexts{
    "Loading the interstitial ad.",
    "Interstitial ad loaded with response : ",
    "interstitial ad failed to load an ad with error : ",
    "Interstitial ad paid {0} {1}.",
    "Interstitial ad recorded an impression.",
    "Interstitial ad was clicked.",
    "Interstitial ad failed to open full screen content with error : ",
};

}  // namespace

void InterstitialAds::reflect(engine::ClassBuilder<InterstitialAds>& c) {
  c.field("_adUnitId", &InterstitialAds::_adUnitId)
      .method("LoadInterstitialAd", &InterstitialAds::LoadInterstitialAd)
      .method("ShowInterstitialAd", &InterstitialAds::ShowInterstitialAd);
}

void InterstitialAds::onDestroyed() {
  _interstitialAd.release();
}

void InterstitialAds::LoadInterstitialAd() {
  auto* ads = world().service<services::AdService>();
  if (!ads) {
    _interstitialAd.destroyHeld();
    log().warning("No advertising service: no interstitial ad is loaded.");
    return;
  }
  _interstitialAd.load(
      *this, kTexts,
      [ads, unit = _adUnitId](services::InterstitialLoadCallback done) {
        ads->loadInterstitial(unit, std::move(done));
      },
      // The load completion is the one place where a fresh advert is at hand; without these handlers a
      // closed advert would not be followed by the next load.
      [this](services::InterstitialAd& ad) { RegisterEventHandlers(ad); });
}

void InterstitialAds::ShowInterstitialAd() {
  // A held advert is not enough: one that reports it cannot be shown takes the same branch as none
  // at all.
  const auto& ad = _interstitialAd.ad();
  if (ad && ad->canShow()) {
    log().info("Showing interstitial ad.");
    ad->show();
  } else {
    log().error("Interstitial ad is not ready yet.");
  }
}

void InterstitialAds::RegisterEventHandlers(services::InterstitialAd& interstitialAd) {
  attachFullScreenHandlers(
      *this, interstitialAd.fullScreenAd(), kTexts,
      [this] { log().info("Interstitial ad full screen content opened."); },
      [this] {
        // The load comes first, so with no advertising service its warning appears in the log
        // ahead of the closed line.
        LoadInterstitialAd();
        log().info("Interstitial ad full screen content closed.");
      });
}

}  // namespace game
