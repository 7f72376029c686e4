/*
 * Sets up the shared download screen to fetch only missing files, start a banner and finish by
 * unlocking the scene buttons. The constructor just hands over callbacks; they run later, once the
 * sequence begun by onStart reaches them, and use BannerAds and loadSceneButtons as they are then.
 */
#include "game/content/bundle_downloader.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/ads/banner_ads.h"

namespace game {

// The callbacks capture this before BannerAds is constructed, so the base constructor may store
// them but must not call them. Copying is deleted in the base, so the captured pointer cannot end
// up in a second screen.
BundleDownloader::BundleDownloader()
    : BundleDownloadScreen({"MainMap"}, {.onlyMissing = true,
                                         .percentagePrefix = "Progress: ",
                                         .startBanner =
                                             [this] {
                                               // An advert is no reason to keep the scene buttons locked.
                                               if (!BannerAds) {
                                                 log().error(
                                                     "The bundle loader has no banner component; no "
                                                     "banner is shown.");
                                                 return;
                                               }
                                               BannerAds->CreateBannerView();
                                               BannerAds->LoadAd();
                                             },
                                         .finish = [this] { EnableButtons(); }}) {}

void BundleDownloader::EnableButtons() {
  // Empty entries in the button array are skipped.
  for (auto& button : loadSceneButtons)
    if (button) button->interactable = true;
}

void BundleDownloader::reflect(engine::ClassBuilder<BundleDownloader>& c) {
  reflectShared(c);
  c.field("BannerAds", &BundleDownloader::BannerAds)
      .method("EnableButtons", &BundleDownloader::EnableButtons);
}

}  // namespace game
