#include "game/content/bundle_downloader_ls1.h"

#include "engine/prefs.h"

namespace game {

BundleDownloaderLS1::BundleDownloaderLS1()
    : BundleDownloadScreen({"Scene_Day", "Scene_Cloudy"}, {.finish = [this] { openChosenMap(); }}) {}

void BundleDownloaderLS1::openChosenMap() {
  // Only the three map numbers the menu offers open anything; any other value leaves the screen as it is.
  int map = prefs().getInt("MapSelected");
  if (map == 0 || map == 1 || map == 2) OnLoadSceneButtonPressed(map);
}

}  // namespace game
