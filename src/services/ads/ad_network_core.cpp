#include "services/ads/ad_network_core.h"

#include <algorithm>
#include <utility>

namespace services {

AdNetworkCore::AdNetworkCore(AdNetworkPolicy policy, bool ownThread) : policy_(std::move(policy)) {
  if (ownThread) dispatcher_ = std::make_unique<AdDispatcher>();
}

void AdNetworkCore::shutdown() {
  std::deque<Pending> droppedLoads;
  std::deque<Pending> droppedInits;
  std::optional<Showing> droppedShowing;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    droppedLoads.swap(pendingLoads_);
    droppedInits.swap(pendingInits_);
    droppedShowing.swap(showing_);
  }
  if (dispatcher_) dispatcher_->stop();
  banners_.clear();
}

void AdNetworkCore::initialize(InitCallback onDone) {
  if (!onDone) return;
  Outbox out;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    Answer ready = [onDone = std::move(onDone),
                    message = policy_.readyMessage](const std::optional<AdError>&) {
      onDone(InitStatus{true, message});
    };
    if (policy_.draw) {
      post(
          out, [ready = std::move(ready)] { ready(std::nullopt); }, policy_.latency);
    } else {
      pendingInits_.push_back(Pending{{}, std::move(ready)});
    }
  }
  flush(out);
}

std::shared_ptr<BannerView> AdNetworkCore::createBanner(const std::string& unitId, AdSize size,
                                                        ScreenEdge edge) {
  return banners_.create(unitId, size, edge, weak_from_this());
}

void AdNetworkCore::loadInterstitial(const std::string& unitId, InterstitialLoadCallback onLoaded) {
  loadFullScreen<InterstitialAd>(FullScreenKind::Interstitial, unitId, std::move(onLoaded));
}

void AdNetworkCore::loadRewarded(const std::string& unitId, RewardedLoadCallback onLoaded) {
  loadFullScreen<RewardedAd>(FullScreenKind::Rewarded, unitId, std::move(onLoaded));
}

template <class Ad, class Callback>
void AdNetworkCore::loadFullScreen(FullScreenKind kind, const std::string& unitId, Callback onLoaded) {
  auto answer = [this, kind, unitId, onLoaded](const std::optional<AdError>& error) {
    if (error) {
      onLoaded(nullptr, error);
      return;
    }
    uint64_t id = 0;
    {
      std::lock_guard lock(mutex_);
      id = nextAdId_++;
    }
    onLoaded(std::make_shared<Ad>(id, unitId, policy_.responseInfo(kind, unitId, id), weak_from_this()),
             std::nullopt);
  };
  Outbox out;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    auto format = kind == FullScreenKind::Interstitial ? AdFormat::Interstitial : AdFormat::Rewarded;
    // A request without a callback still takes its draw, so that it shifts the draws after it alike.
    if (!onLoaded) {
      if (policy_.draw) policy_.draw(format, unitId);
      return;
    }
    request(out, format, unitId, std::move(answer));
  }
  flush(out);
}

void AdNetworkCore::loadBanner(const std::shared_ptr<BannerView>& banner, uint64_t ticket) {
  const std::string unitId = banner->state().unitId;
  Outbox out;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    auto creative = policy_.bannerCreativePrefix + std::to_string(nextCreative_++);
    request(out, AdFormat::Banner, unitId,
            [banner, ticket, creative = std::move(creative)](const std::optional<AdError>& error) {
              if (error) {
                banner->failLoad(ticket, error->message);
              } else {
                banner->completeLoad(ticket, creative);
              }
            });
  }
  flush(out);
}

void AdNetworkCore::request(Outbox& out, AdFormat format, const std::string& unitId, Answer answer) {
  if (!policy_.draw) {
    pendingLoads_.push_back(Pending{unitId, std::move(answer)});
    return;
  }
  post(
      out, [answer = std::move(answer), error = policy_.draw(format, unitId)] { answer(error); },
      policy_.latency);
}

size_t AdNetworkCore::answerInitialize() {
  return answerPending(pendingInits_,
                       [](const std::string&) -> std::optional<AdError> { return std::nullopt; });
}

size_t AdNetworkCore::pendingLoads() const {
  std::lock_guard lock(mutex_);
  return pendingLoads_.size();
}

size_t AdNetworkCore::answerLoads(const Outcome& outcome) {
  return answerPending(pendingLoads_, outcome);
}

size_t AdNetworkCore::answerPending(std::deque<Pending>& queue, const Outcome& outcome) {
  Outbox out;
  size_t count = 0;
  {
    std::lock_guard lock(mutex_);
    std::deque<Pending> answering;
    answering.swap(queue);
    count = answering.size();
    for (auto& pending : answering) {
      post(out, [answer = std::move(pending.answer), error = outcome(pending.unitId)] { answer(error); });
    }
  }
  flush(out);
  return count;
}

std::optional<FullScreenShowing> AdNetworkCore::onShow() const {
  std::lock_guard lock(mutex_);
  if (!showing_) return std::nullopt;
  std::chrono::duration<double> left = showing_->end - Clock::now();
  return FullScreenShowing{showing_->ad->id(), showing_->ad->kind(), showing_->ad->unitId(),
                           std::max(0.0, left.count())};
}

size_t AdNetworkCore::showRequests() const {
  std::lock_guard lock(mutex_);
  return showRequests_;
}

bool AdNetworkCore::open(AdValue paid) {
  return onShowing([&](Outbox& out, Showing& showing) {
    postOpened(out, showing.ad, std::move(paid));
    return true;
  });
}

bool AdNetworkCore::click() {
  return onShowing([this](Outbox& out, Showing& showing) {
    post(out, [ad = showing.ad] { ad->deliver([&] { ad->events().clicked.raise(); }); });
    return true;
  });
}

bool AdNetworkCore::earnReward(Reward reward) {
  return onShowing([&](Outbox& out, Showing& showing) {
    if (showing.ad->kind() != FullScreenKind::Rewarded) return false;
    showing.rewardDelivered = true;
    postReward(out, showing.ad, showing.onReward, std::move(reward));
    return true;
  });
}

bool AdNetworkCore::close() {
  return onShowing([this](Outbox& out, Showing&) {
    closeLocked(out);
    return true;
  });
}

bool AdNetworkCore::failToOpen(AdError error) {
  return onShowing([&](Outbox& out, Showing& showing) {
    post(out, [ad = std::move(showing.ad), error = std::move(error)] {
      ad->deliver([&] { ad->events().failedToOpenFullScreen.raise(error); });
    });
    showing_.reset();
    return true;
  });
}

void AdNetworkCore::setFrontEndAttached(bool attached) {
  Outbox out;
  {
    std::lock_guard lock(mutex_);
    frontEndAttached_ = attached;
    if (!attached && showing_ && Clock::now() >= showing_->end) closeLocked(out);
  }
  flush(out);
}

void AdNetworkCore::waitIdle() {
  if (dispatcher_) dispatcher_->waitIdle();
}

bool AdNetworkCore::canShow(const FullScreenAd&) const {
  std::lock_guard lock(mutex_);
  return !stopped_ && !showing_;
}

void AdNetworkCore::show(const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward) {
  Outbox out;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    ++showRequests_;
    std::optional<AdError> refusal;
    if (ad->shown()) {
      refusal = AdError{AdErrorCode::AlreadyShown, "This ad has already been shown."};
    } else if (showing_) {
      refusal = AdError{AdErrorCode::AnotherAdShowing, "Another full-screen ad is already showing."};
    }
    if (refusal) {
      if (!policy_.refusalFailsToOpen) return;
      post(out, [ad, refusal = std::move(*refusal)] {
        ad->deliver([&] { ad->events().failedToOpenFullScreen.raise(refusal); });
      });
    } else {
      ad->claimShow();
      const auto& playback = policy_.playback;
      showing_ = Showing{ad, std::move(onReward),
                         playback ? Clock::now() + playback->duration : Clock::time_point::max()};
      if (playback) {
        AdValue value =
            ad->kind() == FullScreenKind::Rewarded ? playback->rewardedValue : playback->interstitialValue;
        post(out, [ad, value = std::move(value)] {
          ad->deliver([&] { ad->events().openedFullScreen.raise(); });
          ad->deliver([&] { ad->events().impression.raise(); });
          ad->deliver([&] { ad->events().paid.raise(value); });
        });
        post(
            out, [this, id = ad->id()] { timeUp(id); }, playback->duration);
      }
    }
  }
  flush(out);
}

void AdNetworkCore::fullScreenDestroyed(const FullScreenAd& ad) {
  std::optional<Showing> dropped;
  std::lock_guard lock(mutex_);
  if (showing_ && showing_->ad.get() == &ad) dropped.swap(showing_);
}

void AdNetworkCore::post(Outbox& out, std::function<void()> fn, Clock::duration delay) {
  if (dispatcher_) {
    dispatcher_->post(std::move(fn), delay);
  } else {
    out.now.push_back(std::move(fn));
  }
}

void AdNetworkCore::flush(Outbox& out) {
  for (const auto& fn : out.now) runGuarded(fn);
}

bool AdNetworkCore::onShowing(const std::function<bool(Outbox& out, Showing& showing)>& fn) {
  Outbox out;
  {
    std::lock_guard lock(mutex_);
    if (!showing_ || !fn(out, *showing_)) return false;
  }
  flush(out);
  return true;
}

void AdNetworkCore::postOpened(Outbox& out, const std::shared_ptr<FullScreenAd>& ad, AdValue paid) {
  post(out, [ad, paid = std::move(paid)] {
    ad->deliver([&] { ad->events().openedFullScreen.raise(); });
    ad->deliver([&] { ad->events().impression.raise(); });
    ad->deliver([&] { ad->events().paid.raise(paid); });
  });
}

void AdNetworkCore::postReward(Outbox& out, const std::shared_ptr<FullScreenAd>& ad, RewardCallback onReward,
                               Reward reward) {
  if (!onReward) return;
  post(out, [ad, onReward = std::move(onReward), reward = std::move(reward)] {
    ad->deliver([&] { onReward(reward); });
  });
}

// The reward is owed when a rewarded advert closes after its time ran out but before timeUp() ran.
void AdNetworkCore::closeLocked(Outbox& out) {
  Showing closing = std::move(*showing_);
  showing_.reset();
  if (closing.ad->kind() == FullScreenKind::Rewarded && !closing.rewardDelivered && policy_.playback &&
      Clock::now() >= closing.end) {
    postReward(out, closing.ad, std::move(closing.onReward), policy_.playback->reward);
  }
  post(out, [ad = std::move(closing.ad)] { ad->deliver([&] { ad->events().closedFullScreen.raise(); }); });
}

// Runs on the core's thread when the advert with this id has played for its duration.
void AdNetworkCore::timeUp(uint64_t adId) {
  Outbox out;
  {
    std::lock_guard lock(mutex_);
    if (!showing_ || showing_->ad->id() != adId) return;
    if (showing_->ad->kind() == FullScreenKind::Rewarded && !showing_->rewardDelivered) {
      showing_->rewardDelivered = true;
      postReward(out, showing_->ad, showing_->onReward, policy_.playback->reward);
    }
    if (!frontEndAttached_) closeLocked(out);
  }
  flush(out);
}

}  // namespace services
