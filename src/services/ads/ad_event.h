#pragma once
// One kind of advert event that game code subscribes to, and the set of events every full-screen advert has.
// Handlers run on the advertising service's thread, so they should only hand work over (to the main-thread
// queue) and never wait for the main thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "services/ads/ad_types.h"

namespace services {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;
  using SubscriptionId = uint64_t;

  // Returns the id that unsubscribe() takes; an empty handler is not kept and gets 0.
  SubscriptionId subscribe(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }

  void unsubscribe(SubscriptionId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }

  // Raised by the service that made the advert. Handlers may subscribe or unsubscribe while it runs; the
  // change counts from the next raise.
  void raise(const Args&... args) const {
    std::vector<std::pair<SubscriptionId, Handler>> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (const auto& entry : handlers) entry.second(args...);
  }

  void clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }

 private:
  mutable std::mutex mutex_;
  SubscriptionId nextId_ = 1;
  std::vector<std::pair<SubscriptionId, Handler>> handlers_;
};

struct AdEvents {
  AdEvent<AdValue> paid;
  AdEvent<> impression;
  AdEvent<> clicked;
  AdEvent<> openedFullScreen;
  AdEvent<> closedFullScreen;
  AdEvent<AdError> failedToOpenFullScreen;

  void clear() {
    paid.clear();
    impression.clear();
    clicked.clear();
    openedFullScreen.clear();
    closedFullScreen.clear();
    failedToOpenFullScreen.clear();
  }
};

}  // namespace services
