#pragma once
// An advertising service run by an AdNetworkCore: the service calls go to the core, and the core is shut down
// with the service. The fake and the simulated network add only their own controls on top.
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ad_service.h"

namespace services {

class AdNetworkCore;

class AdNetworkService : public AdService {
 public:
  // Work not yet started is dropped; nothing is delivered once the destructor has returned. Must not run on
  // the service's own thread, i.e. inside one of its callbacks.
  ~AdNetworkService() override;
  AdNetworkService(const AdNetworkService&) = delete;
  AdNetworkService& operator=(const AdNetworkService&) = delete;

  void initialize(InitCallback onDone) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, ScreenEdge edge) override;
  void loadInterstitial(const std::string& unitId, InterstitialLoadCallback onLoaded) override;
  void loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded) override;
  std::vector<BannerState> shownBanners() const override;

 protected:
  explicit AdNetworkService(std::shared_ptr<AdNetworkCore> core);
  AdNetworkCore& core() const { return *core_; }

 private:
  std::shared_ptr<AdNetworkCore> core_;
};

}  // namespace services
