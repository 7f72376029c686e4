#include "engine/reflection.h"
#include "game/content/bundle_downloader_ls.h"
#include "game/content/bundle_downloader_ls1.h"
#include "game/content/load_bundled_scene.h"
#include "game/game_classes.h"

namespace game {

void registerContentClasses(engine::ClassRegistry& r) {
  r.add<BundleDownloaderLS>("BundleDownloaderLS");
  r.add<BundleDownloaderLS1>("BundleDownloaderLS1");
  r.add<LoadBundledScene>("LoadBundledScene");
}

}  // namespace game
