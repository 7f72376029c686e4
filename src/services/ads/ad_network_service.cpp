#include "services/ads/ad_network_service.h"

#include <utility>

#include "services/ads/ad_network_core.h"

namespace services {

AdNetworkService::AdNetworkService(std::shared_ptr<AdNetworkCore> core) : core_(std::move(core)) {}

AdNetworkService::~AdNetworkService() {
  core_->shutdown();
}

void AdNetworkService::initialize(InitCallback onDone) {
  core_->initialize(std::move(onDone));
}

std::shared_ptr<BannerView> AdNetworkService::createBanner(const std::string& unitId, AdSize size,
                                                           ScreenEdge edge) {
  return core_->createBanner(unitId, size, edge);
}

void AdNetworkService::loadInterstitial(const std::string& unitId, InterstitialLoadCallback onLoaded) {
  core_->loadInterstitial(unitId, std::move(onLoaded));
}

void AdNetworkService::loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded) {
  core_->loadRewarded(unitId, std::move(onLoaded));
}

std::vector<BannerState> AdNetworkService::shownBanners() const {
  return core_->shownBanners();
}

}  // namespace services
