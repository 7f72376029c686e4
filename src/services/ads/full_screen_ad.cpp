/*
 * Carries one loaded advert from showing to destruction. Requests go to the backend through a weak
 * pointer, so an advert held longer than the service does nothing instead of reaching into freed
 * memory; the backend's answers come in through deliver(). One lock orders deliver() and
 * destroy().
 */
#include "services/ads/full_screen_ad.h"

#include <utility>

namespace services {

FullScreenAd::FullScreenAd(uint64_t id, FullScreenKind kind, std::string unitId, std::string responseInfo,
                           std::weak_ptr<AdBackend> backend)
    : id_(id),
      kind_(kind),
      unitId_(std::move(unitId)),
      responseInfo_(std::move(responseInfo)),
      backend_(std::move(backend)) {}

bool FullScreenAd::canShow() const {
  if (destroyed() || shown()) return false;
  auto backend = backend_.lock();
  return backend && backend->canShow(*this);
}

void FullScreenAd::show(RewardCallback onReward) {
  if (destroyed()) return;
  auto backend = backend_.lock();
  if (!backend) return;
  backend->show(shared_from_this(), std::move(onReward));
}

void FullScreenAd::destroy() {
  {
    std::lock_guard lock(deliveryMutex_);
    // The exchange lets one call through, so a repeated destroy() does not report to the backend a
    // second time.
    if (destroyed_.exchange(true)) return;
  }
  events_.clear();
  if (auto backend = backend_.lock()) backend->fullScreenDestroyed(*this);
}

void FullScreenAd::deliver(const std::function<void()>& fn) {
  std::lock_guard lock(deliveryMutex_);
  // Checked under the lock that destroy() takes to set the flag, so another thread cannot destroy
  // the advert between this check and fn().
  if (destroyed()) return;
  try {
    fn();
  } catch (...) {
    // The game's own handlers hand their work to the main thread, where faults are logged; a fault here must
    // not take the service thread down with it.
  }
}

InterstitialAd::InterstitialAd(uint64_t id, std::string unitId, std::string responseInfo,
                               std::weak_ptr<AdBackend> backend)
    : ad_(std::make_shared<FullScreenAd>(id, FullScreenKind::Interstitial, std::move(unitId),
                                         std::move(responseInfo), std::move(backend))) {}

RewardedAd::RewardedAd(uint64_t id, std::string unitId, std::string responseInfo,
                       std::weak_ptr<AdBackend> backend)
    : ad_(std::make_shared<FullScreenAd>(id, FullScreenKind::Rewarded, std::move(unitId),
                                         std::move(responseInfo), std::move(backend))) {}

}  // namespace services
