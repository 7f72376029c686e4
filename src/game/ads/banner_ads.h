#pragma once
// Banner adverts: BannerAds keeps one banner at the top of the screen, BannerAdsBottom one at the bottom. The
// loading screens create and load the top banner once their bundles are open; the bottom one serves as a
// button target. A banner stays on the screen until it is destroyed, also after its component has gone.
#include <memory>
#include <string>

#include "engine/reflection.h"
#include "services/ads/ad_types.h"
#include "services/ads/banner_view.h"

namespace game {

class BannerAds : public engine::Behaviour {
 public:
  // Asked for, but the banner takes the service's standard size.
  services::AdSize adSize{450, 90};

  void CreateBannerView();
  void LoadAd();
  void DestroyAd();

  const std::shared_ptr<services::BannerView>& bannerView() const { return _bannerView; }
  static void reflect(engine::ClassBuilder<BannerAds>& c);

 private:
  std::string _adUnitId = "citydrive-banner";
  std::shared_ptr<services::BannerView> _bannerView;
};

class BannerAdsBottom : public engine::Behaviour {
 public:
  services::AdSize adSize{450, 90};

  void CreateBannerView();
  void LoadAd();
  void DestroyAd();

  const std::shared_ptr<services::BannerView>& bannerView() const { return _bannerView; }
  static void reflect(engine::ClassBuilder<BannerAdsBottom>& c);

 private:
  std::string _adUnitId = "citydrive-banner";
  std::shared_ptr<services::BannerView> _bannerView;
};

}  // namespace game
