#include "services/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <utility>

#include "services/ads/ad_dispatcher.h"
#include "services/ads/banner_registry.h"

namespace services {

namespace {

using Clock = AdDispatcher::Clock;

double clampRate(double rate) {
  return std::isnan(rate) ? 0.0 : std::clamp(rate, 0.0, 1.0);
}

// Longer waits would only stand for a broken setting, and unbounded ones overflow the clock's arithmetic.
constexpr std::chrono::milliseconds kLongestWait = std::chrono::hours(1);

std::chrono::milliseconds clampWait(std::chrono::milliseconds wait) {
  return std::clamp(wait, std::chrono::milliseconds::zero(), kLongestWait);
}

SimulatedAdSettings sanitized(SimulatedAdSettings s) {
  s.fillRate = clampRate(s.fillRate);
  s.failureRate = clampRate(s.failureRate);
  s.latency = clampWait(s.latency);
  s.fullScreenDuration = clampWait(s.fullScreenDuration);
  return s;
}

bool isRate(double rate) {
  return rate >= 0.0 && rate <= 1.0;
}

// 53 random bits as a double in [0, 1): the same sequence on every standard library, unlike the
// distributions.
double unitDraw(std::mt19937_64& rng) {
  return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

}  // namespace

std::string SimulatedAdSettings::validate() const {
  if (!isRate(fillRate)) return "fill rate must be between 0 and 1, got " + std::to_string(fillRate);
  if (!isRate(failureRate)) return "failure rate must be between 0 and 1, got " + std::to_string(failureRate);
  if (latency != clampWait(latency)) return "latency must be between 0 and one hour";
  if (fullScreenDuration != clampWait(fullScreenDuration)) {
    return "full-screen duration must be between 0 and one hour";
  }
  if (bannerUnitId.empty() || interstitialUnitId.empty() || rewardedUnitId.empty()) {
    return "ad unit ids must not be empty";
  }
  return {};
}

class SimulatedAdNetwork::Core final : public AdBackend, public std::enable_shared_from_this<Core> {
 public:
  explicit Core(SimulatedAdSettings settings)
      : settings_(sanitized(std::move(settings))), rng_(settings_.seed) {}

  const SimulatedAdSettings& settings() const { return settings_; }

  void shutdown() {
    std::optional<Showing> dropped;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      dropped.swap(showing_);
    }
    dispatcher_.stop();
    banners_.clear();
  }

  void initialize(InitCallback onDone) {
    if (!onDone) return;
    dispatcher_.post(
        [onDone = std::move(onDone)] {
          onDone(InitStatus{true, "Simulated ad network ready."});
        },
        settings_.latency);
  }

  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, ScreenEdge edge) {
    return banners_.create(unitId, size, edge, weak_from_this());
  }

  template <class Ad, class Callback>
  void loadFullScreen(FullScreenKind kind, const std::string& unitId, Callback onLoaded) {
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      const auto& expected =
          kind == FullScreenKind::Interstitial ? settings_.interstitialUnitId : settings_.rewardedUnitId;
      error = drawOutcome(unitId, expected, fullScreenKindName(kind));
      if (!error) {
        auto id = nextAdId_++;
        ad = std::make_shared<Ad>(id, unitId, responseInfo(kind, unitId), weak_from_this());
      }
    }
    if (!onLoaded) return;
    dispatcher_.post([ad = std::move(ad), error = std::move(error),
                      onLoaded = std::move(onLoaded)] { onLoaded(ad, error); },
                     settings_.latency);
  }

  std::vector<BannerState> shownBanners() const { return banners_.shown(); }

  std::optional<FullScreenShowing> currentFullScreen() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    std::chrono::duration<double> left = showing_->end - Clock::now();
    return FullScreenShowing{showing_->ad->id(), showing_->ad->kind(), showing_->ad->unitId(),
                             std::max(0.0, left.count())};
  }

  bool closeFullScreen() {
    std::lock_guard lock(mutex_);
    if (!showing_) return false;
    closeLocked();
    return true;
  }

  void setFrontEndAttached(bool attached) {
    std::lock_guard lock(mutex_);
    frontEndAttached_ = attached;
    if (!attached && showing_ && Clock::now() >= showing_->end) closeLocked();
  }

  void loadBanner(const std::shared_ptr<BannerView>& banner, uint64_t ticket) override {
    std::optional<AdError> error;
    std::string creative;
    const std::string unitId = banner->state().unitId;
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      error = drawOutcome(unitId, settings_.bannerUnitId, "banner");
      creative = "Simulated banner advert " + std::to_string(nextCreative_++);
    }
    dispatcher_.post(
        [banner, ticket, error = std::move(error), creative = std::move(creative)] {
          if (error) {
            banner->failLoad(ticket, error->message);
          } else {
            banner->completeLoad(ticket, creative);
          }
        },
        settings_.latency);
  }

  void bannerDestroyed(uint64_t bannerId) override { banners_.remove(bannerId); }

  bool canShow(const FullScreenAd&) const override {
    std::lock_guard lock(mutex_);
    return !stopped_ && !showing_;
  }

  // Work is posted with mutex_ held, so that a close from another thread cannot overtake the opening.
  void show(const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward) override {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    std::optional<AdError> refusal;
    if (ad->shown()) {
      refusal = AdError{AdErrorCode::AlreadyShown, "This ad has already been shown."};
    } else if (showing_) {
      refusal = AdError{AdErrorCode::AnotherAdShowing, "Another full-screen ad is already showing."};
    }
    if (refusal) {
      dispatcher_.post([ad, refusal = std::move(*refusal)] {
        ad->deliver([&] { ad->events().failedToOpenFullScreen.raise(refusal); });
      });
      return;
    }
    ad->claimShow();
    showing_ = Showing{ad, std::move(onReward), Clock::now() + settings_.fullScreenDuration, false};
    AdValue value{ad->kind() == FullScreenKind::Rewarded ? kRewardedValueMicros : kInterstitialValueMicros,
                  kCurrency};
    dispatcher_.post([ad, value] {
      ad->deliver([&] { ad->events().openedFullScreen.raise(); });
      ad->deliver([&] { ad->events().impression.raise(); });
      ad->deliver([&] { ad->events().paid.raise(value); });
    });
    dispatcher_.post([this, id = ad->id()] { timeUp(id); }, settings_.fullScreenDuration);
  }

  void fullScreenDestroyed(const FullScreenAd& ad) override {
    std::optional<Showing> dropped;
    std::lock_guard lock(mutex_);
    if (showing_ && showing_->ad.get() == &ad) dropped.swap(showing_);
  }

 private:
  struct Showing {
    std::shared_ptr<FullScreenAd> ad;
    RewardCallback onReward;
    Clock::time_point end;
    bool rewardDelivered = false;
  };

  // Called with mutex_ held. Both draws are made for every request, so that one request's outcome never
  // shifts the draws of the requests after it.
  std::optional<AdError> drawOutcome(const std::string& unitId, const std::string& expected,
                                     const char* format) {
    double failureDraw = unitDraw(rng_);
    double fillDraw = unitDraw(rng_);
    if (unitId.empty() || unitId != expected) {
      return AdError{AdErrorCode::UnknownUnit,
                     std::string("Unknown ") + format + " ad unit id '" + unitId + "'."};
    }
    if (failureDraw < settings_.failureRate) {
      return AdError{AdErrorCode::NetworkError, "The ad network could not be reached."};
    }
    if (fillDraw >= settings_.fillRate) return AdError{AdErrorCode::NoFill, "No ad to show."};
    return std::nullopt;
  }

  // Called with mutex_ held.
  std::string responseInfo(FullScreenKind kind, const std::string& unitId) {
    return "Simulated ad network response " + std::to_string(nextResponse_++) + ": " +
           fullScreenKindName(kind) + " for unit '" + unitId + "' after " +
           std::to_string(settings_.latency.count()) + " ms.";
  }

  // Runs on the dispatcher thread when the advert with this id has played for its duration.
  void timeUp(uint64_t adId) {
    std::shared_ptr<FullScreenAd> rewarded;
    RewardCallback onReward;
    std::optional<Showing> closing;
    {
      std::lock_guard lock(mutex_);
      if (!showing_ || showing_->ad->id() != adId) return;
      if (showing_->ad->kind() == FullScreenKind::Rewarded && !showing_->rewardDelivered) {
        showing_->rewardDelivered = true;
        rewarded = showing_->ad;
        onReward = showing_->onReward;
      }
      if (!frontEndAttached_) closing.swap(showing_);
    }
    if (rewarded && onReward) rewarded->deliver([&] { onReward(reward()); });
    if (closing) closing->ad->deliver([&] { closing->ad->events().closedFullScreen.raise(); });
  }

  // Called with mutex_ held and an advert showing. The reward is owed when a rewarded advert closes after its
  // time ran out but before timeUp() ran.
  void closeLocked() {
    Showing closing = std::move(*showing_);
    showing_.reset();
    bool owesReward = closing.ad->kind() == FullScreenKind::Rewarded && !closing.rewardDelivered &&
                      Clock::now() >= closing.end;
    dispatcher_.post(
        [ad = std::move(closing.ad), onReward = owesReward ? std::move(closing.onReward) : nullptr] {
          if (onReward) ad->deliver([&] { onReward(reward()); });
          ad->deliver([&] { ad->events().closedFullScreen.raise(); });
        });
  }

  const SimulatedAdSettings settings_;
  mutable std::mutex mutex_;
  std::mt19937_64 rng_;
  uint64_t nextAdId_ = 1;
  uint64_t nextResponse_ = 1;
  uint64_t nextCreative_ = 1;
  bool stopped_ = false;
  bool frontEndAttached_ = false;
  std::optional<Showing> showing_;
  BannerRegistry banners_;
  // Last, so that its thread has stopped before anything it may touch goes.
  AdDispatcher dispatcher_;
};

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings)
    : core_(std::make_shared<Core>(std::move(settings))) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  core_->shutdown();
}

void SimulatedAdNetwork::initialize(InitCallback onDone) {
  core_->initialize(std::move(onDone));
}

std::shared_ptr<BannerView> SimulatedAdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                             ScreenEdge edge) {
  return core_->createBanner(unitId, size, edge);
}

void SimulatedAdNetwork::loadInterstitial(const std::string& unitId, InterstitialLoadCallback onLoaded) {
  core_->loadFullScreen<InterstitialAd>(FullScreenKind::Interstitial, unitId, std::move(onLoaded));
}

void SimulatedAdNetwork::loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded) {
  core_->loadFullScreen<RewardedAd>(FullScreenKind::Rewarded, unitId, std::move(onLoaded));
}

std::vector<BannerState> SimulatedAdNetwork::shownBanners() const {
  return core_->shownBanners();
}

const SimulatedAdSettings& SimulatedAdNetwork::settings() const {
  return core_->settings();
}

std::optional<FullScreenShowing> SimulatedAdNetwork::currentFullScreen() const {
  return core_->currentFullScreen();
}

bool SimulatedAdNetwork::closeFullScreen() {
  return core_->closeFullScreen();
}

void SimulatedAdNetwork::setFrontEndAttached(bool attached) {
  core_->setFrontEndAttached(attached);
}

}  // namespace services
