#include "game/content/bundle_download_screen.h"

namespace game {

BundleDownloadScreen::BundleDownloadScreen(std::vector<std::string> defaultSceneNames,
                                           BundleSequence::Parts own)
    : sceneNames(std::move(defaultSceneNames)), sequence_(*this, withShared(std::move(own))) {}

BundleSequence::Parts BundleDownloadScreen::withShared(BundleSequence::Parts parts) {
  parts.urls = {&builtInDataURL, &sceneBundleURL, &shadersBundleURL, &vehiclesBundleURL};
  parts.paths = {&builtInDataPath, &sceneBundlePath, &shadersBundlePath, &vehiclesBundlePath};
  parts.handles = {&loadedBuiltInDataBundle, &loadedSceneBundle, &loadedShadersBundle, &loadedVehiclesBundle};
  parts.sceneNames = &sceneNames;
  parts.loadSceneButtons = &loadSceneButtons;
  parts.loadingScreen = &loadingScreen;
  parts.loadingBar = &loadingBar;
  parts.downloadBar = &downloadBar;
  parts.loadingText = &loadingText;
  parts.downloadPercentageText = &downloadPercentageText;
  return parts;
}

}  // namespace game
