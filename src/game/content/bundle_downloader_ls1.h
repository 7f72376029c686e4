#pragma once
// The map loading screen: the start-up screen's bundle sequence without the banner and the bundle counter,
// ending in the map scene the player chose in the menu ("MapSelected" is the index into sceneNames), opened
// from the scene bundle. A map it cannot open sends the player back to the menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "game/content/bundle_download_screen.h"

namespace game {

class BundleDownloaderLS1 : public BundleDownloadScreen {
 public:
  BundleDownloaderLS1();

  static void reflect(engine::ClassBuilder<BundleDownloaderLS1>& c);

 private:
  void openChosenMap();
  void backToMenu();
};

}  // namespace game
