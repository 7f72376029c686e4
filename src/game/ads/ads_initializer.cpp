/*
 * Gets the advertising service from the world and initialises it with an empty callback; without a
 * service it only logs a warning.
 */
#include "game/ads/ads_initializer.h"

#include "engine/world.h"
#include "services/ads/ad_service.h"

namespace game {

void AdsInitializer::onStart() {
  auto* ads = world().service<services::AdService>();
  if (!ads) {
    log().warning("No advertising service: adverts are off.");
    return;
  }
  ads->initialize([](const services::InitStatus&) {});
}

}  // namespace game
