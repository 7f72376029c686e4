/*
 * Registers the advert components under the names that "type" must give in scene and template
 * files; BannerAdvert is absent because it is only the base of the two banners.
 */
#include "engine/reflection.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/banner_ads.h"
#include "game/ads/interstitial_ads.h"
#include "game/ads/randomiser.h"
#include "game/ads/repeat_action.h"
#include "game/ads/rewarded_ads.h"
#include "game/game_classes.h"

namespace game {

void registerAdsClasses(engine::ClassRegistry& r) {
  r.add<AdsInitializer>("AdsInitializer");
  r.add<BannerAds>("BannerAds");
  r.add<BannerAdsBottom>("BannerAdsBottom");
  r.add<InterstitialAds>("InterstitialAds");
  r.add<Randomiser>("Randomiser");
  r.add<RepeatAction>("RepeatAction");
  r.add<RewardedAds>("RewardedAds");
}

}  // namespace game
