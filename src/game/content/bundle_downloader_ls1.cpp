#include "game/content/bundle_downloader_ls1.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

BundleDownloaderLS1::BundleDownloaderLS1()
    : BundleDownloadScreen({"Scene_Day", "Scene_Cloudy"}, {.finish = [this] { openChosenMap(); },
                                                           .sceneNotOpened = [this] { backToMenu(); }}) {}

void BundleDownloaderLS1::openChosenMap() {
  // Only the three map numbers the menu offers open anything.
  int map = prefs().getInt("MapSelected");
  if (map == 0 || map == 1 || map == 2) {
    OnLoadSceneButtonPressed(map);
    return;
  }
  log().error("MapSelected " + std::to_string(map) + " is not a map this screen offers.");
  backToMenu();
}

void BundleDownloaderLS1::backToMenu() {
  // This screen has no way back of its own; without this the player would wait on it for good.
  log().info("Opening the main menu instead.");
  world().loadScene("MainMenu");
}

void BundleDownloaderLS1::reflect(engine::ClassBuilder<BundleDownloaderLS1>& c) {
  reflectShared(c);
}

}  // namespace game
