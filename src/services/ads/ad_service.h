#pragma once
// The advertising service the game shows adverts through: start-up, banners, interstitial and rewarded
// adverts. Every callback and event arrives on the service's own thread, never inside the call that asked for
// it; the game hands what they do over to the main thread. Loads do not wait for initialize() to finish.
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ad_types.h"
#include "services/ads/banner_view.h"
#include "services/ads/full_screen_ad.h"

namespace services {

class AdService {
 public:
  virtual ~AdService() = default;

  virtual void initialize(InitCallback onDone) = 0;

  // Never null; a banner whose unit id or size the network refuses fails its load (see its state()).
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                   ScreenEdge edge) = 0;
  virtual void loadInterstitial(const std::string& unitId, InterstitialLoadCallback onLoaded) = 0;
  virtual void loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded) = 0;

  // The banners the front end draws, in the order they were created.
  virtual std::vector<BannerState> shownBanners() const = 0;
};

}  // namespace services
