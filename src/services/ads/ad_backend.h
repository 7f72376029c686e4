#pragma once
// What a banner or a full-screen advert asks of the service that made it. Each advertising service implements
// it; adverts hold it weakly, so an advert that outlives its service quietly does nothing.
#include <cstdint>
#include <memory>

#include "services/ads/ad_types.h"

namespace services {

class BannerView;
class FullScreenAd;

class AdBackend {
 public:
  virtual ~AdBackend() = default;

  // The outcome goes to banner->completeLoad() or failLoad() with the same ticket.
  virtual void loadBanner(const std::shared_ptr<BannerView>& banner, uint64_t ticket) = 0;
  virtual void bannerDestroyed(uint64_t bannerId) = 0;

  virtual bool canShow(const FullScreenAd& ad) const = 0;
  // Called for an advert that is not destroyed; the service delivers its events, or the failure to open.
  virtual void show(const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward) = 0;
  virtual void fullScreenDestroyed(const FullScreenAd& ad) = 0;
};

}  // namespace services
