/*
 * Manages the one banner a component may hold: creating destroys the held banner first, and
 * loading creates one if none is held.
 */
#include "game/ads/banner_ads.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "services/ads/ad_service.h"

namespace game {

void BannerAdvert::CreateBannerView() {
  log().info("Creating banner view");
  DestroyAd();
  auto* ads = world().service<services::AdService>();
  if (!ads) {
    log().warning("No advertising service: the banner is not shown.");
    return;
  }
  _bannerView = ads->createBanner(_adUnitId, services::AdSize::standard(), edge_);
}

void BannerAdvert::LoadAd() {
  if (!_bannerView) CreateBannerView();
  log().info("Loading banner ad.");
  // Checked again because CreateBannerView() leaves the pointer empty when there is no advertising
  // service.
  if (_bannerView) _bannerView->load();
}

void BannerAdvert::DestroyAd() {
  if (!_bannerView) return;
  log().info("Destroying banner view.");
  _bannerView->destroy();
  // Emptied so that a second call does nothing and the next LoadAd() creates a new banner.
  _bannerView.reset();
}

void BannerAds::reflect(engine::ClassBuilder<BannerAds>& c) {
  reflectShared(c);
}

void BannerAdsBottom::reflect(engine::ClassBuilder<BannerAdsBottom>& c) {
  reflectShared(c);
}

}  // namespace game
