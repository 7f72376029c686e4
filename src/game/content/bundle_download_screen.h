#pragma once
// What the start-up screen and the map loading screen share: the four bundle addresses, the scene list, the
// loading screen's panel, bars and labels, the opened bundles and their paths, and the bundle sequence that
// runs on them when the screen starts. Each screen adds its own parts and says how its sequence ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/content/bundle_sequence.h"

namespace game {

class BundleDownloadScreen : public engine::Behaviour, public BundleSetFields, public LoadingDisplay {
 public:
  BundleDownloadScreen(const BundleDownloadScreen&) = delete;
  BundleDownloadScreen& operator=(const BundleDownloadScreen&) = delete;

  void onStart() override { sequence_.start(); }

  void CheckAndUpdateBundles() { sequence_.CheckAndUpdateBundles(); }
  void OnLoadSceneButtonPressed(int sceneIndex) { sequence_.OnLoadSceneButtonPressed(sceneIndex); }

 protected:
  // `options` say what only this screen has (the counter, the banner) and how the sequence ends.
  BundleDownloadScreen(std::vector<std::string> defaultSceneNames, BundleSequence::Options options);

  // The fields and methods every bundle download screen has, for the screens' reflect().
  template <class C>
  static void reflectShared(engine::ClassBuilder<C>& c) {
    c.field("builtInDataURL", &BundleDownloadScreen::builtInDataURL)
        .field("sceneBundleURL", &BundleDownloadScreen::sceneBundleURL)
        .field("shadersBundleURL", &BundleDownloadScreen::shadersBundleURL)
        .field("vehiclesBundleURL", &BundleDownloadScreen::vehiclesBundleURL)
        .field("sceneNames", &BundleDownloadScreen::sceneNames)
        .field("loadSceneButtons", &BundleDownloadScreen::loadSceneButtons)
        .field("loadingScreen", &BundleDownloadScreen::loadingScreen)
        .field("loadingBar", &BundleDownloadScreen::loadingBar)
        .field("downloadBar", &BundleDownloadScreen::downloadBar)
        .field("loadingText", &BundleDownloadScreen::loadingText)
        .field("downloadPercentageText", &BundleDownloadScreen::downloadPercentageText)
        .method("CheckAndUpdateBundles", &BundleDownloadScreen::CheckAndUpdateBundles)
        .method("OnLoadSceneButtonPressed", &BundleDownloadScreen::OnLoadSceneButtonPressed);
  }

 private:
  BundleSequence sequence_;
};

}  // namespace game
