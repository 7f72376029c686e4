#include "game/ads/banner_ads.h"

#include "engine/world.h"
#include "services/ads/ad_service.h"

namespace game {

namespace {

// The top and the bottom banner differ only in their screen edge.
void destroyBanner(engine::Behaviour& owner, std::shared_ptr<services::BannerView>& view) {
  if (!view) return;
  owner.world().log().info("Destroying banner view.");
  view->destroy();
  view.reset();
}

void createBanner(engine::Behaviour& owner, const std::string& unitId, services::ScreenEdge edge,
                  std::shared_ptr<services::BannerView>& view) {
  owner.world().log().info("Creating banner view");
  destroyBanner(owner, view);
  auto* ads = owner.world().service<services::AdService>();
  if (!ads) {
    owner.world().log().warning("No advertising service: the banner is not shown.");
    return;
  }
  view = ads->createBanner(unitId, services::AdSize::standard(), edge);
}

void loadBanner(engine::Behaviour& owner, const std::string& unitId, services::ScreenEdge edge,
                std::shared_ptr<services::BannerView>& view) {
  if (!view) createBanner(owner, unitId, edge, view);
  owner.world().log().info("Loading banner ad.");
  if (view) view->load();
}

}  // namespace

void BannerAds::CreateBannerView() {
  createBanner(*this, _adUnitId, services::ScreenEdge::Top, _bannerView);
}
void BannerAds::LoadAd() {
  loadBanner(*this, _adUnitId, services::ScreenEdge::Top, _bannerView);
}
void BannerAds::DestroyAd() {
  destroyBanner(*this, _bannerView);
}

void BannerAds::reflect(engine::ClassBuilder<BannerAds>& c) {
  c.field("_adUnitId", &BannerAds::_adUnitId)
      .method("CreateBannerView", &BannerAds::CreateBannerView)
      .method("LoadAd", &BannerAds::LoadAd)
      .method("DestroyAd", &BannerAds::DestroyAd);
}

void BannerAdsBottom::CreateBannerView() {
  createBanner(*this, _adUnitId, services::ScreenEdge::Bottom, _bannerView);
}
void BannerAdsBottom::LoadAd() {
  loadBanner(*this, _adUnitId, services::ScreenEdge::Bottom, _bannerView);
}
void BannerAdsBottom::DestroyAd() {
  destroyBanner(*this, _bannerView);
}

void BannerAdsBottom::reflect(engine::ClassBuilder<BannerAdsBottom>& c) {
  c.field("_adUnitId", &BannerAdsBottom::_adUnitId)
      .method("CreateBannerView", &BannerAdsBottom::CreateBannerView)
      .method("LoadAd", &BannerAdsBottom::LoadAd)
      .method("DestroyAd", &BannerAdsBottom::DestroyAd);
}

}  // namespace game
