#include "game/content/bundle_downloader_ls.h"

#include "engine/world.h"

namespace game {

BundleDownloaderLS::BundleDownloaderLS()
    : sequence_(*this,
                {.urls = {&builtInDataURL, &sceneBundleURL, &shadersBundleURL, &vehiclesBundleURL},
                 .paths = {&builtInDataPath, &sceneBundlePath, &shadersBundlePath, &vehiclesBundlePath},
                 .handles = {&loadedBuiltInDataBundle, &loadedSceneBundle, &loadedShadersBundle,
                             &loadedVehiclesBundle},
                 .sceneNames = &sceneNames,
                 .loadSceneButtons = &loadSceneButtons,
                 .loadingScreen = &loadingScreen,
                 .loadingBar = &loadingBar,
                 .downloadBar = &downloadBar,
                 .loadingText = &loadingText,
                 .downloadPercentageText = &downloadPercentageText,
                 .downloadProgressText = &downloadProgressText,
                 .bundlesDownloaded = &bundlesDownloaded,
                 .bundlesToDownload = &bundlesToDownload,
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
                 .finish = [this] { world().loadScene("MainMenu"); }}) {}

void BundleDownloaderLS::onStart() {
  sequence_.start();
}

void BundleDownloaderLS::reflect(engine::ClassBuilder<BundleDownloaderLS>& c) {
  c.field("builtInDataURL", &BundleDownloaderLS::builtInDataURL)
      .field("sceneBundleURL", &BundleDownloaderLS::sceneBundleURL)
      .field("shadersBundleURL", &BundleDownloaderLS::shadersBundleURL)
      .field("vehiclesBundleURL", &BundleDownloaderLS::vehiclesBundleURL)
      .field("sceneNames", &BundleDownloaderLS::sceneNames)
      .field("loadSceneButtons", &BundleDownloaderLS::loadSceneButtons)
      .field("loadingScreen", &BundleDownloaderLS::loadingScreen)
      .field("loadingBar", &BundleDownloaderLS::loadingBar)
      .field("downloadBar", &BundleDownloaderLS::downloadBar)
      .field("loadingText", &BundleDownloaderLS::loadingText)
      .field("downloadPercentageText", &BundleDownloaderLS::downloadPercentageText)
      .field("downloadProgressText", &BundleDownloaderLS::downloadProgressText)
      .field("BannerAds", &BundleDownloaderLS::BannerAds)
      .method("CheckAndUpdateBundles", &BundleDownloaderLS::CheckAndUpdateBundles)
      .method("OnLoadSceneButtonPressed", &BundleDownloaderLS::OnLoadSceneButtonPressed);
}

}  // namespace game
