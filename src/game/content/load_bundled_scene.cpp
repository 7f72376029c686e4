/*
 * Wires one loader object into a shared bundle sequence and opens just the scene bundle through
 * it. The object passes itself as behaviour, field store and display, so the sequence works on the
 * fields that the button and the routine also use.
 */
#include "game/content/load_bundled_scene.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/content/bundle_set.h"

namespace game {

LoadBundledScene::LoadBundledScene() : sequence_(*this, *this, this, {.announceSceneLoading = false}) {
  sceneNames = {"MainMenu"};
}

// The log line tells whether the file is there, but either way the routine goes on to the disk
// load. The callback moves the handle into this object's field, which then owns it.
engine::Routine LoadBundledScene::DownloadAndLoadBundles() {
  const BundleSetEntry& scene = kBundleSet[kSceneBundle];
  log().info(engine::Files::exists(sceneBundlePath) ? scene.existsLine : scene.missingLine);
  co_await sequence_.LoadBundleFromDisk(
      sceneBundlePath,
      [this](BundleSequence::BundleHandlePtr handle) { loadedSceneBundle = std::move(handle); },
      scene.kindWord);
}

void LoadBundledScene::reflect(engine::ClassBuilder<LoadBundledScene>& c) {
  c.field("sceneNames", &LoadBundledScene::sceneNames)
      .field("loadingScreen", &LoadBundledScene::loadingScreen)
      .field("loadingBar", &LoadBundledScene::loadingBar)
      .field("loadingText", &LoadBundledScene::loadingText)
      .method("OnLoadSceneButtonPressed", &LoadBundledScene::OnLoadSceneButtonPressed);
}

}  // namespace game
