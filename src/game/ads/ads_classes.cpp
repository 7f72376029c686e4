#include "engine/reflection.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/banner_ads.h"
#include "game/game_classes.h"

namespace game {

void registerAdsClasses(engine::ClassRegistry& r) {
  r.add<AdsInitializer>("AdsInitializer");
  r.add<BannerAds>("BannerAds");
  r.add<BannerAdsBottom>("BannerAdsBottom");
}

}  // namespace game
