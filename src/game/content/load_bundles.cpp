/*
 * Runs the whole bundle sequence from start to teardown without a display. Starting fills in the
 * paths and launches the routine, which works on this object's inherited fields; destruction
 * closes whatever handles those fields then hold.
 */
#include "game/content/load_bundles.h"

#include "engine/reflection.h"
#include "game/content/bundle_set.h"

namespace game {

LoadBundles::LoadBundles() : sequence_(*this, *this, nullptr, {.onlyMissing = true}) {
  sceneNames = {"MainMap"};
}

// The paths are set before the routine is started, so it finds them filled in from its first step.
void LoadBundles::onStart() {
  sequence_.setPaths();
  startRoutine(sequence_.DownloadAndLoadBundles());
}

// A slot whose bundle has not been opened holds a null handle and is skipped, so the object can go
// at any stage.
void LoadBundles::onDestroyed() {
  // Objects already made from a bundle are the world's; closing only takes the bundle out of lookup.
  for (size_t i = 0; i < kBundleSet.size(); ++i)
    if (BundleSequence::BundleHandlePtr& bundle = handle(i)) bundle->close(false);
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
