#pragma once
// The start-up loading screen: when it starts it reads the four bundle addresses from the database, downloads
// the bundles that are missing or changed with a progress bar and a bundle counter, opens all four, starts
// the banner advert, remembers the addresses and opens "MainMenu". The bundles it opens stay open after it.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/ui.h"
#include "game/ads/banner_ads.h"
#include "game/content/bundle_sequence.h"

namespace game {

class BundleDownloaderLS : public engine::Behaviour {
 public:
  std::string builtInDataURL;
  std::string sceneBundleURL;
  std::string shadersBundleURL;
  std::string vehiclesBundleURL;
  std::vector<std::string> sceneNames{"MainMenu", "MainMap"};
  std::vector<engine::Ref<engine::Button>> loadSceneButtons;
  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::Slider> loadingBar;
  engine::Ref<engine::Slider> downloadBar;
  engine::Ref<engine::Label> loadingText;
  engine::Ref<engine::Label> downloadPercentageText;
  engine::Ref<engine::Label> downloadProgressText;
  engine::Ref<game::BannerAds> BannerAds;

  std::shared_ptr<services::BundleHandle> loadedBuiltInDataBundle;
  std::shared_ptr<services::BundleHandle> loadedSceneBundle;
  std::shared_ptr<services::BundleHandle> loadedShadersBundle;
  std::shared_ptr<services::BundleHandle> loadedVehiclesBundle;
  std::string builtInDataPath;
  std::string sceneBundlePath;
  std::string shadersBundlePath;
  std::string vehiclesBundlePath;
  int bundlesToDownload = 4;
  int bundlesDownloaded = 0;

  BundleDownloaderLS();
  BundleDownloaderLS(const BundleDownloaderLS&) = delete;
  BundleDownloaderLS& operator=(const BundleDownloaderLS&) = delete;

  void onStart() override;

  // Calls onComplete (if any) once, after a successful read only.
  void SetURLsFromCloud(std::function<void()> onComplete) {
    sequence_.SetURLsFromCloud(std::move(onComplete));
  }
  void CheckAndUpdateBundles() { sequence_.CheckAndUpdateBundles(); }
  void OnLoadSceneButtonPressed(int sceneIndex) { sequence_.OnLoadSceneButtonPressed(sceneIndex); }

  static void reflect(engine::ClassBuilder<BundleDownloaderLS>& c);

 private:
  BundleSequence sequence_;
};

}  // namespace game
