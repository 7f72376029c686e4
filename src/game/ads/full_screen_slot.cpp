#include "game/ads/full_screen_slot.h"

#include "engine/text_format.h"

namespace game {

namespace {

// Wraps a main-thread action into an event handler that hands it over from the service's thread. When
// leaving is set, the event means the advert has left the screen, and it is destroyed after the action; the
// pointer is weak so that the advert's own handlers do not keep it alive.
template <class... Args, class Action>
std::function<void(const Args&...)> onMain(engine::World& world, engine::Ref<engine::Behaviour> self,
                                           Action action,
                                           std::weak_ptr<services::FullScreenAd> leaving = {}) {
  return [&world, self = std::move(self), leaving = std::move(leaving),
          action = std::move(action)](const Args&... args) {
    world.mainThread().post([self, leaving, action, args...] {
      if (self) action(args...);
      if (auto ad = leaving.lock()) ad->destroy();
    });
  };
}

}  // namespace

void attachFullScreenHandlers(engine::Behaviour& owner, const std::shared_ptr<services::FullScreenAd>& ad,
                              const FullScreenTexts& texts, std::function<void()> opened,
                              std::function<void()> closed) {
  services::AdEvents& events = ad->events();
  std::weak_ptr<services::FullScreenAd> weak = ad;
  engine::World& world = owner.world();
  engine::Ref<engine::Behaviour> self(&owner);
  engine::Log& log = world.log();
  events.paid.subscribe(onMain<services::AdValue>(world, self, [&log, texts](const services::AdValue& v) {
    log.info(engine::formatText(texts.paid, {v.valueMicros, v.currency}));
  }));
  events.impression.subscribe(onMain<>(world, self, [&log, texts] { log.info(texts.impression); }));
  events.clicked.subscribe(onMain<>(world, self, [&log, texts] { log.info(texts.clicked); }));
  if (opened) events.openedFullScreen.subscribe(onMain<>(world, self, std::move(opened)));
  events.closedFullScreen.subscribe(onMain<>(
      world, self,
      [closed = std::move(closed)] {
        if (closed) closed();
      },
      weak));
  events.failedToOpenFullScreen.subscribe(onMain<services::AdError>(
      world, self, [&log, texts](const services::AdError& e) { log.error(texts.failedToOpen + e.message); },
      weak));
}

}  // namespace game
