#pragma once
// A loaded full-screen advert. FullScreenAd holds what interstitial and rewarded adverts share: identity, the
// response text, the events and the rules of showing once and of destruction. InterstitialAd and RewardedAd
// are the handles the game holds; they differ in how they are shown.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "services/ads/ad_backend.h"
#include "services/ads/ad_event.h"
#include "services/ads/ad_types.h"

namespace services {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(uint64_t id, FullScreenKind kind, std::string unitId, std::string responseInfo,
               std::weak_ptr<AdBackend> backend);
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  uint64_t id() const { return id_; }
  FullScreenKind kind() const { return kind_; }
  const std::string& unitId() const { return unitId_; }
  const std::string& responseInfo() const { return responseInfo_; }
  AdEvents& events() { return events_; }

  // True when show() would open the advert now.
  bool canShow() const;
  // Does nothing once destroyed or once the service is gone; otherwise the service answers with the events of
  // a showing or with failedToOpenFullScreen.
  void show(RewardCallback onReward);
  // Nothing more is delivered for this advert once destroy() has returned (a handler that destroys its own
  // advert finishes, and nothing runs after it). A showing advert leaves the screen without a closed event.
  void destroy();
  bool destroyed() const { return destroyed_.load(); }

  // The service side. claimShow() marks the advert as shown and is false when it already was.
  bool claimShow() { return !shown_.exchange(true); }
  bool shown() const { return shown_.load(); }
  // Runs fn unless the advert is destroyed. A fault thrown by a game handler ends that delivery only.
  void deliver(const std::function<void()>& fn);

 private:
  const uint64_t id_;
  const FullScreenKind kind_;
  const std::string unitId_;
  const std::string responseInfo_;
  const std::weak_ptr<AdBackend> backend_;
  AdEvents events_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> destroyed_{false};
  // Held while a delivery runs, so destroy() waits for it; recursive because handlers may destroy the advert.
  std::recursive_mutex deliveryMutex_;
};

class InterstitialAd {
 public:
  InterstitialAd(uint64_t id, std::string unitId, std::string responseInfo, std::weak_ptr<AdBackend> backend);

  bool canShow() const { return ad_->canShow(); }
  void show() { ad_->show({}); }
  void destroy() { ad_->destroy(); }
  // A description of the network's response, for the log.
  const std::string& responseInfo() const { return ad_->responseInfo(); }
  AdEvents& events() { return ad_->events(); }
  const std::shared_ptr<FullScreenAd>& fullScreenAd() const { return ad_; }

 private:
  std::shared_ptr<FullScreenAd> ad_;
};

class RewardedAd {
 public:
  RewardedAd(uint64_t id, std::string unitId, std::string responseInfo, std::weak_ptr<AdBackend> backend);

  bool canShow() const { return ad_->canShow(); }
  // onReward runs, before the closed event, only when the player has earned the reward.
  void show(RewardCallback onReward) { ad_->show(std::move(onReward)); }
  void destroy() { ad_->destroy(); }
  const std::string& responseInfo() const { return ad_->responseInfo(); }
  AdEvents& events() { return ad_->events(); }
  const std::shared_ptr<FullScreenAd>& fullScreenAd() const { return ad_; }

 private:
  std::shared_ptr<FullScreenAd> ad_;
};

}  // namespace services
