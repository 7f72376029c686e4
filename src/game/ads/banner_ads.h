#pragma once
// Banner adverts: BannerAds keeps one banner at the top of the screen, BannerAdsBottom one at the bottom. The
// loading screens create and load the top banner once their bundles are open; the bottom one serves as a
// button target. A banner stays on the screen until it is destroyed, also after its component has gone.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "services/ads/ad_types.h"
#include "services/ads/banner_view.h"

namespace game {

// What the top and the bottom banner share; they differ only in their screen edge.
class BannerAdvert : public engine::Behaviour {
 public:
  // Asked for, but the banner takes the service's standard size.
  services::AdSize adSize{450, 90};

  void CreateBannerView();
  void LoadAd();
  void DestroyAd();

  const std::shared_ptr<services::BannerView>& bannerView() const { return _bannerView; }

 protected:
  explicit BannerAdvert(services::ScreenEdge edge) : edge_(edge) {}

  template <class C>
  static void reflectShared(engine::ClassBuilder<C>& c) {
    c.field("_adUnitId", &BannerAdvert::_adUnitId)
        .method("CreateBannerView", &BannerAdvert::CreateBannerView)
        .method("LoadAd", &BannerAdvert::LoadAd)
        .method("DestroyAd", &BannerAdvert::DestroyAd);
  }

 private:
  services::ScreenEdge edge_;
  std::string _adUnitId = "citydrive-banner";
  std::shared_ptr<services::BannerView> _bannerView;
};

class BannerAds : public BannerAdvert {
 public:
  BannerAds() : BannerAdvert(services::ScreenEdge::Top) {}
  static void reflect(engine::ClassBuilder<BannerAds>& c);
};

class BannerAdsBottom : public BannerAdvert {
 public:
  BannerAdsBottom() : BannerAdvert(services::ScreenEdge::Bottom) {}
  static void reflect(engine::ClassBuilder<BannerAdsBottom>& c);
};

}  // namespace game
