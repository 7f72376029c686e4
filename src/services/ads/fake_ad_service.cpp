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
    : AdNetworkService(std::make_shared<AdNetworkCore>(fakePolicy(), delivery == Delivery::Worker)) {}

void FakeAdService::setFill(const std::string& unitId, bool fills) {
  std::lock_guard lock(fillsMutex_);
  fills_[unitId] = fills;
}

size_t FakeAdService::completeInitialize() {
  return core().answerInitialize();
}

size_t FakeAdService::pendingLoads() const {
  return core().pendingLoads();
}

size_t FakeAdService::completeLoads() {
  return core().answerLoads([this](const std::string& unitId) -> std::optional<AdError> {
    std::lock_guard lock(fillsMutex_);
    auto it = fills_.find(unitId);
    if (it == fills_.end() || it->second) return std::nullopt;
    return AdError{AdErrorCode::NoFill, kNoFillMessage};
  });
}

std::optional<FakeAdService::OnShow> FakeAdService::onShow() const {
  auto showing = core().onShow();
  if (!showing) return std::nullopt;
  return OnShow{showing->adId, showing->kind, showing->unitId};
}

size_t FakeAdService::showRequests() const {
  return core().showRequests();
}

bool FakeAdService::open(AdValue paid) {
  return core().open(std::move(paid));
}

bool FakeAdService::click() {
  return core().click();
}

bool FakeAdService::earnReward(Reward reward) {
  return core().earnReward(std::move(reward));
}

bool FakeAdService::close() {
  return core().close();
}

bool FakeAdService::failToOpen(AdError error) {
  return core().failToOpen(std::move(error));
}

void FakeAdService::waitIdle() {
  core().waitIdle();
}

}  // namespace services
