/*
 * Configures the shared download screen for start-up, with a bundle counter, a banner and
 * "MainMenu" as the scene to open at the end.
 */
#include "game/content/bundle_downloader_ls.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/ads/banner_ads.h"

namespace game {

// The DownloadCounter base is constructed after BundleDownloadScreen, so the counter pointer may
// be stored during construction but not used until later. The callbacks likewise read BannerAds,
// which does not exist yet at this point.
BundleDownloaderLS::BundleDownloaderLS()
    : BundleDownloadScreen(
          {"MainMenu", "MainMap"},
          {.counter = this,
           .announceSceneLoading = true,
           .startBanner =
               [this] {
                 // An advert is no reason to keep the player from the menu.
                 if (!BannerAds) {
                   log().error("The start-up screen has no banner component; no banner is shown.");
                   return;
                 }
                 BannerAds->CreateBannerView();
                 BannerAds->LoadAd();
               },
           .finish = [this] { world().loadScene("MainMenu"); },
           .nextScene = "MainMenu"}) {}

void BundleDownloaderLS::reflect(engine::ClassBuilder<BundleDownloaderLS>& c) {
  reflectShared(c);
  c.field("downloadProgressText", &BundleDownloaderLS::downloadProgressText)
      .field("BannerAds", &BundleDownloaderLS::BannerAds);
}

}  // namespace game
