#include "services/ads/fake_ad_service.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "services/ads/ad_dispatcher.h"
#include "services/ads/banner_registry.h"

namespace services {

class FakeAdService::Core final : public AdBackend, public std::enable_shared_from_this<Core> {
 public:
  explicit Core(Delivery delivery) {
    if (delivery == Delivery::Worker) worker_ = std::make_unique<AdDispatcher>();
  }

  void shutdown() {
    std::deque<Pending> droppedLoads;
    std::vector<InitCallback> droppedInits;
    std::optional<Showing> droppedShowing;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      droppedLoads.swap(pendingLoads_);
      droppedInits.swap(pendingInits_);
      droppedShowing.swap(showing_);
    }
    if (worker_) worker_->stop();
    banners_.clear();
  }

  void initialize(InitCallback onDone) {
    if (!onDone) return;
    std::lock_guard lock(mutex_);
    if (!stopped_) pendingInits_.push_back(std::move(onDone));
  }

  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, ScreenEdge edge) {
    return banners_.create(unitId, size, edge, weak_from_this());
  }

  template <class Ad, class Callback>
  void loadFullScreen(FullScreenKind kind, const std::string& unitId, Callback onLoaded) {
    if (!onLoaded) return;
    auto answer = [this, kind, unitId, onLoaded = std::move(onLoaded)](bool fills) {
      if (!fills) {
        deliver([onLoaded] { onLoaded(nullptr, AdError{AdErrorCode::NoFill, kNoFillMessage}); });
        return;
      }
      uint64_t id = 0;
      {
        std::lock_guard lock(mutex_);
        id = nextAdId_++;
      }
      auto ad = std::make_shared<Ad>(
          id, unitId,
          std::string("Fake ") + fullScreenKindName(kind) + " response for unit '" + unitId + "'.",
          weak_from_this());
      deliver([onLoaded, ad] { onLoaded(ad, std::nullopt); });
    };
    std::lock_guard lock(mutex_);
    if (!stopped_) pendingLoads_.push_back(Pending{unitId, std::move(answer)});
  }

  std::vector<BannerState> shownBanners() const { return banners_.shown(); }

  void setFill(const std::string& unitId, bool fills) {
    std::lock_guard lock(mutex_);
    fills_[unitId] = fills;
  }

  size_t completeInitialize() {
    std::vector<InitCallback> inits;
    {
      std::lock_guard lock(mutex_);
      inits.swap(pendingInits_);
    }
    for (auto& onDone : inits) {
      deliver([onDone] { onDone(InitStatus{true, "Fake ad service ready."}); });
    }
    return inits.size();
  }

  size_t pendingLoads() const {
    std::lock_guard lock(mutex_);
    return pendingLoads_.size();
  }

  size_t completeLoads() {
    std::deque<Pending> loads;
    std::vector<bool> fills;
    {
      std::lock_guard lock(mutex_);
      loads.swap(pendingLoads_);
      for (const auto& load : loads) {
        auto it = fills_.find(load.unitId);
        fills.push_back(it == fills_.end() || it->second);
      }
    }
    for (size_t i = 0; i < loads.size(); ++i) loads[i].answer(fills[i]);
    return loads.size();
  }

  std::optional<OnShow> onShow() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    return OnShow{showing_->ad->id(), showing_->ad->kind(), showing_->ad->unitId()};
  }

  size_t showRequests() const {
    std::lock_guard lock(mutex_);
    return showRequests_;
  }

  bool open(AdValue paid) {
    auto ad = adOnShow();
    if (!ad) return false;
    deliver([ad, paid = std::move(paid)] {
      ad->deliver([&] { ad->events().openedFullScreen.raise(); });
      ad->deliver([&] { ad->events().impression.raise(); });
      ad->deliver([&] { ad->events().paid.raise(paid); });
    });
    return true;
  }

  bool click() {
    auto ad = adOnShow();
    if (!ad) return false;
    deliver([ad] { ad->deliver([&] { ad->events().clicked.raise(); }); });
    return true;
  }

  bool earnReward(Reward reward) {
    std::shared_ptr<FullScreenAd> ad;
    RewardCallback onReward;
    {
      std::lock_guard lock(mutex_);
      if (!showing_ || showing_->ad->kind() != FullScreenKind::Rewarded) return false;
      ad = showing_->ad;
      onReward = showing_->onReward;
    }
    if (onReward)
      deliver([ad, onReward, reward = std::move(reward)] { ad->deliver([&] { onReward(reward); }); });
    return true;
  }

  bool close() {
    auto ad = takeAdOnShow();
    if (!ad) return false;
    deliver([ad] { ad->deliver([&] { ad->events().closedFullScreen.raise(); }); });
    return true;
  }

  bool failToOpen(AdError error) {
    auto ad = takeAdOnShow();
    if (!ad) return false;
    deliver([ad, error = std::move(error)] {
      ad->deliver([&] { ad->events().failedToOpenFullScreen.raise(error); });
    });
    return true;
  }

  void waitIdle() {
    if (worker_) worker_->waitIdle();
  }

  void loadBanner(const std::shared_ptr<BannerView>& banner, uint64_t ticket) override {
    auto answer = [this, banner, ticket](bool fills) {
      if (!fills) {
        deliver([banner, ticket] { banner->failLoad(ticket, kNoFillMessage); });
        return;
      }
      uint64_t n = 0;
      {
        std::lock_guard lock(mutex_);
        n = nextCreative_++;
      }
      deliver(
          [banner, ticket, n] { banner->completeLoad(ticket, "Test banner advert " + std::to_string(n)); });
    };
    const std::string unitId = banner->state().unitId;
    std::lock_guard lock(mutex_);
    if (!stopped_) pendingLoads_.push_back(Pending{unitId, std::move(answer)});
  }

  void bannerDestroyed(uint64_t bannerId) override { banners_.remove(bannerId); }

  bool canShow(const FullScreenAd&) const override {
    std::lock_guard lock(mutex_);
    return !stopped_ && !showing_;
  }

  void show(const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward) override {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    ++showRequests_;
    if (showing_ || !ad->claimShow()) return;
    showing_ = Showing{ad, std::move(onReward)};
  }

  void fullScreenDestroyed(const FullScreenAd& ad) override {
    std::optional<Showing> dropped;
    std::lock_guard lock(mutex_);
    if (showing_ && showing_->ad.get() == &ad) dropped.swap(showing_);
  }

 private:
  struct Pending {
    std::string unitId;
    std::function<void(bool fills)> answer;
  };
  struct Showing {
    std::shared_ptr<FullScreenAd> ad;
    RewardCallback onReward;
  };

  void deliver(std::function<void()> fn) {
    if (worker_) {
      worker_->post(std::move(fn));
    } else {
      runGuarded(fn);
    }
  }

  std::shared_ptr<FullScreenAd> adOnShow() const {
    std::lock_guard lock(mutex_);
    return showing_ ? showing_->ad : nullptr;
  }

  std::shared_ptr<FullScreenAd> takeAdOnShow() {
    std::optional<Showing> taken;
    {
      std::lock_guard lock(mutex_);
      taken.swap(showing_);
    }
    return taken ? taken->ad : nullptr;
  }

  mutable std::mutex mutex_;
  bool stopped_ = false;
  uint64_t nextAdId_ = 1;
  uint64_t nextCreative_ = 1;
  size_t showRequests_ = 0;
  std::map<std::string, bool> fills_;
  std::vector<InitCallback> pendingInits_;
  std::deque<Pending> pendingLoads_;
  std::optional<Showing> showing_;
  BannerRegistry banners_;
  // Last, so that its thread has stopped before anything it may touch goes.
  std::unique_ptr<AdDispatcher> worker_;
};

FakeAdService::FakeAdService(Delivery delivery) : core_(std::make_shared<Core>(delivery)) {}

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
  core_->loadFullScreen<InterstitialAd>(FullScreenKind::Interstitial, unitId, std::move(onLoaded));
}

void FakeAdService::loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded) {
  core_->loadFullScreen<RewardedAd>(FullScreenKind::Rewarded, unitId, std::move(onLoaded));
}

std::vector<BannerState> FakeAdService::shownBanners() const {
  return core_->shownBanners();
}

void FakeAdService::setFill(const std::string& unitId, bool fills) {
  core_->setFill(unitId, fills);
}

size_t FakeAdService::completeInitialize() {
  return core_->completeInitialize();
}

size_t FakeAdService::pendingLoads() const {
  return core_->pendingLoads();
}

size_t FakeAdService::completeLoads() {
  return core_->completeLoads();
}

std::optional<FakeAdService::OnShow> FakeAdService::onShow() const {
  return core_->onShow();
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
