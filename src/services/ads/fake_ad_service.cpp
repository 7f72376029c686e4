#include "services/ads/fake_ad_service.h"

#include <utility>

#include "services/ads/ad_network_core.h"

namespace services {

namespace {

AdNetworkPolicy fakePolicy() {
  AdNetworkPolicy policy;
  policy.readyMessage = "Fake ad service ready.";
  policy.bannerCreativePrefix = "Test banner advert ";
  policy.responseInfo = [](FullScreenKind kind, const std::string& unitId, uint64_t) {
    return std::string("Fake ") + fullScreenKindName(kind) + " response for unit '" + unitId + "'.";
  };
  return policy;
}

}  // namespace

FakeAdService::FakeAdService(Delivery delivery)
    : core_(std::make_shared<AdNetworkCore>(fakePolicy(), delivery == Delivery::Worker)) {}

FakeAdService::~FakeAdService() {
  core_->shutdown();
}

void FakeAdService::initialize(InitCallback onDone) {
  core_->initialize(std::move(onDone));
}

std::shared_ptr<BannerView> FakeAdService::createBanner(const std::string& unitId, AdSize size,
                                                        ScreenEdge edge) {
  return core_->createBanner(unitId, size, edge);
}

void FakeAdService::loadInterstitial(const std::string& unitId, InterstitialLoadCallback onLoaded) {
  core_->loadInterstitial(unitId, std::move(onLoaded));
}

void FakeAdService::loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded) {
  core_->loadRewarded(unitId, std::move(onLoaded));
}

std::vector<BannerState> FakeAdService::shownBanners() const {
  return core_->shownBanners();
}

void FakeAdService::setFill(const std::string& unitId, bool fills) {
  std::lock_guard lock(fillsMutex_);
  fills_[unitId] = fills;
}

size_t FakeAdService::completeInitialize() {
  return core_->answerInitialize();
}

size_t FakeAdService::pendingLoads() const {
  return core_->pendingLoads();
}

size_t FakeAdService::completeLoads() {
  return core_->answerLoads([this](const std::string& unitId) -> std::optional<AdError> {
    std::lock_guard lock(fillsMutex_);
    auto it = fills_.find(unitId);
    if (it == fills_.end() || it->second) return std::nullopt;
    return AdError{AdErrorCode::NoFill, kNoFillMessage};
  });
}

std::optional<FakeAdService::OnShow> FakeAdService::onShow() const {
  auto showing = core_->onShow();
  if (!showing) return std::nullopt;
  return OnShow{showing->adId, showing->kind, showing->unitId};
}

size_t FakeAdService::showRequests() const {
  return core_->showRequests();
}

bool FakeAdService::open(AdValue paid) {
  return core_->open(std::move(paid));
}

bool FakeAdService::click() {
  return core_->click();
}

bool FakeAdService::earnReward(Reward reward) {
  return core_->earnReward(std::move(reward));
}

bool FakeAdService::close() {
  return core_->close();
}

bool FakeAdService::failToOpen(AdError error) {
  return core_->failToOpen(std::move(error));
}

void FakeAdService::waitIdle() {
  core_->waitIdle();
}

}  // namespace services
