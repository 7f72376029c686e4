/*
 * Registers the ten content behaviours under names spelled exactly like their C++ types. One call
 * adds them all, and the headers above are needed because each add call names a class defined
 * there.
 */
#include "engine/reflection.h"
#include "game/content/bundle_downloader.h"
#include "game/content/bundle_downloader_ls.h"
#include "game/content/bundle_downloader_ls1.h"
#include "game/content/bundle_instantiator.h"
#include "game/content/bundle_prefab_spawner.h"
#include "game/content/catalogue_loader.h"
#include "game/content/load_bundled_scene.h"
#include "game/content/load_bundles.h"
#include "game/content/load_scene_from_cdn.h"
#include "game/content/shader_reassigner.h"
#include "game/game_classes.h"

namespace game {

// A new content behaviour needs its header above and a line here; the string is the name it is
// registered under, so a changed spelling changes that name.
void registerContentClasses(engine::ClassRegistry& r) {
  r.add<BundleDownloaderLS>("BundleDownloaderLS");
  r.add<BundleDownloaderLS1>("BundleDownloaderLS1");
  r.add<LoadBundledScene>("LoadBundledScene");
  r.add<BundleDownloader>("BundleDownloader");
  r.add<LoadBundles>("LoadBundles");
  r.add<BundleInstantiator>("BundleInstantiator");
  r.add<BundlePrefabSpawner>("BundlePrefabSpawner");
  r.add<ShaderReassigner>("ShaderReassigner");
  r.add<CatalogueLoader>("CatalogueLoader");
  r.add<LoadSceneFromCDN>("LoadSceneFromCDN");
}

}  // namespace game
