#include "game/content/load_bundles.h"

#include "engine/reflection.h"

namespace game {

LoadBundles::LoadBundles()
    : sequence_(*this, [this] {
        BundleSequence::Parts parts;
        parts.urls = {&builtInDataURL, &sceneBundleURL, &shadersBundleURL, &vehiclesBundleURL};
        parts.paths = {&builtInDataPath, &sceneBundlePath, &shadersBundlePath, &vehiclesBundlePath};
        parts.handles = {&loadedBuiltInDataBundle, &loadedSceneBundle, &loadedShadersBundle,
                         &loadedVehiclesBundle};
        parts.sceneNames = &sceneNames;
        parts.onlyMissing = true;
        return parts;
      }()) {}

void LoadBundles::onStart() {
  sequence_.setPaths();
  startRoutine(sequence_.DownloadAndLoadBundles());
}

void LoadBundles::onDestroyed() {
  // Objects already made from a bundle are the world's; closing only takes the bundle out of lookup.
  for (auto* handle :
       {&loadedBuiltInDataBundle, &loadedSceneBundle, &loadedShadersBundle, &loadedVehiclesBundle})
    if (*handle) (*handle)->close(false);
}

void LoadBundles::reflect(engine::ClassBuilder<LoadBundles>& c) {
  c.field("builtInDataURL", &LoadBundles::builtInDataURL)
      .field("sceneBundleURL", &LoadBundles::sceneBundleURL)
      .field("shadersBundleURL", &LoadBundles::shadersBundleURL)
      .field("vehiclesBundleURL", &LoadBundles::vehiclesBundleURL)
      .field("sceneNames", &LoadBundles::sceneNames)
      .method("OnLoadSceneButtonPressed", &LoadBundles::OnLoadSceneButtonPressed);
}

}  // namespace game
