#pragma once
// An advertising service for tests. Nothing happens on its own: loads wait until the test answers them, and
// a shown advert opens, pays, rewards, closes or fails to open when the test says so. Deliveries run either
// inside the test's call (Synchronous) or on a worker thread of the fake (Worker), to exercise the hand-off
// to the main thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/ad_network_service.h"

namespace services {

class FakeAdService final : public AdNetworkService {
 public:
  enum class Delivery { Synchronous, Worker };

  // The advert on show: show() was accepted and it has neither closed nor failed to open.
  struct OnShow {
    uint64_t adId = 0;
    FullScreenKind kind = FullScreenKind::Interstitial;
    std::string unitId;
  };

  static AdValue defaultPaidValue() { return AdValue{1000, "USD"}; }
  static constexpr const char* kNoFillMessage = "No fill.";

  explicit FakeAdService(Delivery delivery = Delivery::Synchronous);

  // Unit ids that were never scripted fill.
  void setFill(const std::string& unitId, bool fills);

  // Answers the initialize() calls made so far with a ready status; returns how many.
  size_t completeInitialize();
  size_t pendingLoads() const;
  // Answers the loads (banners, interstitials, rewarded) asked for so far, in the order asked, each by its
  // unit's script; returns how many. Loads asked for by the answers wait for the next call.
  size_t completeLoads();

  std::optional<OnShow> onShow() const;
  // Every show() call, accepted or not; one that is not accepted delivers nothing.
  size_t showRequests() const;

  // Test calls on the advert on show. Each is false, and delivers nothing, when no advert is on show;
  // earnReward() also when the advert on show is not a rewarded one.
  bool open(AdValue paid = defaultPaidValue());  // opened, impression, paid
  bool click();
  bool earnReward(Reward reward);
  bool close();                    // closed; the advert leaves the screen
  bool failToOpen(AdError error);  // the advert leaves the screen

  // With Worker delivery: blocks until everything asked for so far has been delivered.
  void waitIdle();

 private:
  mutable std::mutex fillsMutex_;
  std::map<std::string, bool> fills_;
};

}  // namespace services
