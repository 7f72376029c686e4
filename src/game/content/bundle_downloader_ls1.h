#pragma once
// The map loading screen: the start-up screen's bundle sequence without the banner and the bundle counter,
// ending in the map scene the player chose in the menu ("MapSelected" is the index into sceneNames), opened
// from the scene bundle.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/ui.h"
#include "game/content/bundle_sequence.h"

namespace game {

class BundleDownloaderLS1 : public engine::Behaviour {
 public:
  std::string builtInDataURL;
  std::string sceneBundleURL;
  std::string shadersBundleURL;
  std::string vehiclesBundleURL;
  std::vector<std::string> sceneNames{"Scene_Day", "Scene_Cloudy"};
  std::vector<engine::Ref<engine::Button>> loadSceneButtons;
  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::Slider> loadingBar;
  engine::Ref<engine::Slider> downloadBar;
  engine::Ref<engine::Label> loadingText;
  engine::Ref<engine::Label> downloadPercentageText;

  std::shared_ptr<services::BundleHandle> loadedBuiltInDataBundle;
  std::shared_ptr<services::BundleHandle> loadedSceneBundle;
  std::shared_ptr<services::BundleHandle> loadedShadersBundle;
  std::shared_ptr<services::BundleHandle> loadedVehiclesBundle;
  std::string builtInDataPath;
  std::string sceneBundlePath;
  std::string shadersBundlePath;
  std::string vehiclesBundlePath;

  BundleDownloaderLS1();
  BundleDownloaderLS1(const BundleDownloaderLS1&) = delete;
  BundleDownloaderLS1& operator=(const BundleDownloaderLS1&) = delete;

  void onStart() override;

  void SetURLsFromCloud(std::function<void()> onComplete) {
    sequence_.SetURLsFromCloud(std::move(onComplete));
  }
  void CheckAndUpdateBundles() { sequence_.CheckAndUpdateBundles(); }
  void OnLoadSceneButtonPressed(int sceneIndex) { sequence_.OnLoadSceneButtonPressed(sceneIndex); }

  static void reflect(engine::ClassBuilder<BundleDownloaderLS1>& c);

 private:
  void openChosenMap();

  BundleSequence sequence_;
};

}  // namespace game
