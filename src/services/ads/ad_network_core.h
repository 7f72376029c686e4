#pragma once
// The state machine every advertising service runs: requests and their answers, the numbering of adverts,
// the banners, the one full-screen advert on show and shutdown. A small policy says what differs between
// services: whether requests are answered on their own (after a latency, by a draw) or wait for their owner,
// and whether a shown advert plays by itself or is played by its owner.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/ad_backend.h"
#include "services/ads/ad_dispatcher.h"
#include "services/ads/ad_service.h"
#include "services/ads/banner_registry.h"

namespace services {

enum class AdFormat { Banner, Interstitial, Rewarded };

// How a full-screen advert plays by itself: it opens at once, pays its value and plays for its duration; a
// rewarded advert earns its reward only when played to the end.
struct AdPlayback {
  std::chrono::milliseconds duration{0};
  AdValue interstitialValue;
  AdValue rewardedValue;
  Reward reward;
};

struct AdNetworkPolicy {
  using Draw = std::function<std::optional<AdError>(AdFormat format, const std::string& unitId)>;
  using ResponseInfo =
      std::function<std::string(FullScreenKind kind, const std::string& unitId, uint64_t adId)>;

  // Null: requests wait until the owner answers them. Else each request is answered after `latency` with the
  // error this draws (none: filled); it is called once per request, in the order made, with the core locked.
  Draw draw;
  std::chrono::milliseconds latency{0};
  // Without it the owner plays the advert on show (open(), close() ...).
  std::optional<AdPlayback> playback;
  // A show that cannot be accepted fails to open; else it delivers nothing.
  bool refusalFailsToOpen = false;
  std::string readyMessage;
  std::string bannerCreativePrefix;
  ResponseInfo responseInfo;
};

class AdNetworkCore final : public AdBackend, public std::enable_shared_from_this<AdNetworkCore> {
 public:
  // Without a thread of its own, deliveries run in the call that causes them, once the core is unlocked.
  AdNetworkCore(AdNetworkPolicy policy, bool ownThread);

  // Drops what waits and what is on show; nothing is delivered once it has returned.
  void shutdown();

  void initialize(InitCallback onDone);
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, ScreenEdge edge);
  void loadInterstitial(const std::string& unitId, InterstitialLoadCallback onLoaded);
  void loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded);
  std::vector<BannerState> shownBanners() const { return banners_.shown(); }

  // Requests that wait for their owner (a policy without a draw). Each answers the requests made so far, in
  // the order made, and returns how many; requests made by the answers wait for the next call.
  size_t answerInitialize();
  size_t pendingLoads() const;
  using Outcome = std::function<std::optional<AdError>(const std::string& unitId)>;
  size_t answerLoads(const Outcome& outcome);

  std::optional<FullScreenShowing> onShow() const;
  // Every show() call, accepted or not.
  size_t showRequests() const;

  // Calls on the advert on show: each is false, and delivers nothing, when none is; earnReward() also when
  // the advert on show is not a rewarded one.
  bool open(AdValue paid);
  bool click();
  bool earnReward(Reward reward);
  // The advert leaves the screen. A rewarded advert that played to the end but has not earned yet earns now.
  bool close();
  bool failToOpen(AdError error);
  // While a front end is attached an advert that played to the end stays until close(); detaching closes it.
  void setFrontEndAttached(bool attached);

  // With a thread of its own: blocks until everything asked for so far has been delivered.
  void waitIdle();

  void loadBanner(const std::shared_ptr<BannerView>& banner, uint64_t ticket) override;
  void bannerDestroyed(uint64_t bannerId) override { banners_.remove(bannerId); }
  bool canShow(const FullScreenAd& ad) const override;
  void show(const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward) override;
  void fullScreenDestroyed(const FullScreenAd& ad) override;

 private:
  using Clock = AdDispatcher::Clock;
  using Answer = std::function<void(const std::optional<AdError>& error)>;

  struct Pending {
    std::string unitId;
    Answer answer;
  };
  struct Showing {
    std::shared_ptr<FullScreenAd> ad;
    RewardCallback onReward;
    Clock::time_point end;
    bool rewardDelivered = false;
  };
  // Work a locked section hands out. With a thread it is posted at once, so that deliveries keep the order of
  // the sections that made them; without one it runs when the section has unlocked, so that a handler may
  // call the service again.
  struct Outbox {
    std::vector<std::function<void()>> now;
  };

  template <class Ad, class Callback>
  void loadFullScreen(FullScreenKind kind, const std::string& unitId, Callback onLoaded);
  // Called locked: answers the request now (after the latency) or keeps it for its owner.
  size_t answerPending(std::deque<Pending>& queue, const Outcome& outcome);
  void request(Outbox& out, AdFormat format, const std::string& unitId, Answer answer);
  void post(Outbox& out, std::function<void()> fn, Clock::duration delay = Clock::duration::zero());
  static void flush(Outbox& out);
  // Runs fn locked on the advert on show and delivers what it posts; false when none is or fn says no.
  bool onShowing(const std::function<bool(Outbox& out, Showing& showing)>& fn);
  void postOpened(Outbox& out, const std::shared_ptr<FullScreenAd>& ad, AdValue paid);
  void postReward(Outbox& out, const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward,
                  Reward reward);
  // Called locked with an advert on show.
  void closeLocked(Outbox& out);
  void timeUp(uint64_t adId);

  const AdNetworkPolicy policy_;
  mutable std::mutex mutex_;
  bool stopped_ = false;
  bool frontEndAttached_ = false;
  uint64_t nextAdId_ = 1;
  uint64_t nextCreative_ = 1;
  size_t showRequests_ = 0;
  std::deque<Pending> pendingInits_;
  std::deque<Pending> pendingLoads_;
  std::optional<Showing> showing_;
  BannerRegistry banners_;
  // Last, so that its thread has stopped before anything it may touch goes.
  std::unique_ptr<AdDispatcher> dispatcher_;
};

}  // namespace services
