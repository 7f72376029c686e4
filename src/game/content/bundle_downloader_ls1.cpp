#include "game/content/bundle_downloader_ls1.h"

#include "engine/prefs.h"

namespace game {

BundleDownloaderLS1::BundleDownloaderLS1()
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
                 .announceSceneLoading = true,
                 .finish = [this] { openChosenMap(); }}) {}

void BundleDownloaderLS1::onStart() {
  sequence_.start();
}

void BundleDownloaderLS1::openChosenMap() {
  // Only the three map numbers the menu offers open anything; any other value leaves the screen as it is.
  int map = prefs().getInt("MapSelected");
  if (map == 0 || map == 1 || map == 2) OnLoadSceneButtonPressed(map);
}

void BundleDownloaderLS1::reflect(engine::ClassBuilder<BundleDownloaderLS1>& c) {
  c.field("builtInDataURL", &BundleDownloaderLS1::builtInDataURL)
      .field("sceneBundleURL", &BundleDownloaderLS1::sceneBundleURL)
      .field("shadersBundleURL", &BundleDownloaderLS1::shadersBundleURL)
      .field("vehiclesBundleURL", &BundleDownloaderLS1::vehiclesBundleURL)
      .field("sceneNames", &BundleDownloaderLS1::sceneNames)
      .field("loadSceneButtons", &BundleDownloaderLS1::loadSceneButtons)
      .field("loadingScreen", &BundleDownloaderLS1::loadingScreen)
      .field("loadingBar", &BundleDownloaderLS1::loadingBar)
      .field("downloadBar", &BundleDownloaderLS1::downloadBar)
      .field("loadingText", &BundleDownloaderLS1::loadingText)
      .field("downloadPercentageText", &BundleDownloaderLS1::downloadPercentageText)
      .method("CheckAndUpdateBundles", &BundleDownloaderLS1::CheckAndUpdateBundles)
      .method("OnLoadSceneButtonPressed", &BundleDownloaderLS1::OnLoadSceneButtonPressed);
}

}  // namespace game
