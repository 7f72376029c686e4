#pragma once
// What the interstitial and the rewarded advert components share: the one advert of a kind they hold, its
// load, and the handlers of its events. The service answers on its own thread; everything an answer or an
// event does to the game runs on the main thread, and only while the owning component still exists.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/ref.h"
#include "engine/world.h"
#include "services/ads/ad_types.h"
#include "services/ads/full_screen_ad.h"

namespace game {

// The log sentences of one kind of advert.
struct FullScreenTexts {
  const char* loading;
  const char* loaded;  // followed by the network's response
  const char* failed;  // followed by the error
  const char* paid;    // "{0}" micro-units, "{1}" currency
  const char* impression;
  const char* clicked;
  const char* failedToOpen;  // followed by the error
};

// Attaches handlers to an advert's events. opened and closed are the owner's own reactions to those events;
// each handler runs on the main thread while owner exists. An advert that has left the screen (closed or
// failed to open) is destroyed afterwards, also when owner has gone. Holding the world by reference is safe:
// the services stop delivering before the world goes.
void attachFullScreenHandlers(engine::Behaviour& owner, const std::shared_ptr<services::FullScreenAd>& ad,
                              const FullScreenTexts& texts, std::function<void()> opened,
                              std::function<void()> closed);

template <class Ad>
class FullScreenSlot {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<services::AdError>)>;
  using Request = std::function<void(LoadCallback)>;

  const std::shared_ptr<Ad>& ad() const { return ad_; }

  // Destroys the held advert and asks for a new one. Only the answer of the latest load is kept, and given to
  // onLoaded; an earlier one that arrives late, or one that arrives after the owner has gone, is destroyed so
  // that no advert is left that nothing could show or destroy.
  void load(engine::Behaviour& owner, const FullScreenTexts& texts, const Request& request,
            std::function<void(Ad&)> onLoaded) {
    destroyHeld();
    const uint64_t ticket = ++latest_;
    engine::World& world = owner.world();
    world.log().info(texts.loading);
    engine::Ref<engine::Behaviour> self(&owner);
    request([&world, self, this, ticket, texts, onLoaded = std::move(onLoaded)](
                std::shared_ptr<Ad> ad, std::optional<services::AdError> error) {
      world.mainThread().post(
          [&world, self, this, ticket, texts, onLoaded, ad = std::move(ad), error = std::move(error)] {
            if (!ad || error) {
              world.log().error(std::string(texts.failed) + (error ? error->message : "no advert came back"));
              if (ad) ad->destroy();
              return;
            }
            world.log().info(texts.loaded + ad->responseInfo());
            // The slot lives inside its owner, so it exists exactly while self does.
            if (!self || ticket != latest_) {
              ad->destroy();
              return;
            }
            ad_ = ad;
            if (onLoaded) onLoaded(*ad);
          });
    });
  }

  // Lets the held advert go. One that was never shown is destroyed; one that was shown may still be on the
  // screen (a trigger shows and loads at once), and destroying it would pull it off without a closed event,
  // so its own handlers destroy it once it has left the screen.
  void destroyHeld() {
    if (ad_ && !ad_->fullScreenAd()->shown()) ad_->destroy();
    ad_.reset();
  }

  // For the owner's end: an answer still on its way is dropped too.
  void release() {
    ++latest_;
    destroyHeld();
  }

 private:
  std::shared_ptr<Ad> ad_;
  uint64_t latest_ = 0;
};

}  // namespace game
