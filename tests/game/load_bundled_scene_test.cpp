/*
 * Tests a loader that opens a scene out of a bundle on disk. It works in two steps that must come
 * in order: a routine fills loadedSceneBundle, and only then does a button press load the scene at
 * an index of sceneNames. One test presses without the first step, the other goes through both up
 * to the scene change.
 */
#include <gtest/gtest.h>

#include "game/content/load_bundled_scene.h"
#include "game/loading_fixture.h"

namespace {

using gametest::LoadingWorld;
using testing_support::TempDir;

// The panel and its children start inactive, so whatever is active later was switched on by the
// button.
const char* kScene = R"({"format": 1, "objects": [
  {"name": "Loader", "components": [{"type": "LoadBundledScene", "sceneNames": ["Scene_Day"],
    "loadingScreen": "Canvas/LoadingScreen", "loadingBar": "Canvas/LoadingScreen/LoadingBar",
    "loadingText": "Canvas/LoadingScreen/LoadingText"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "LoadingScreen", "active": false, "children": [
      {"name": "LoadingText", "active": false, "components": [{"type": "Label"}]},
      {"name": "LoadingBar", "active": false, "components": [{"type": "Slider"}]}]}]}]})";

TEST(LoadBundledScene, SceneButtonRefusesWhateverTheIndexWhileNothingOpenedItsBundle) {
  TempDir dir;
  LoadingWorld w(dir.path());
  w.open("Loader", kScene);
  auto* loader = w.at<game::LoadBundledScene>("Loader");
  // Index 0 is valid for the single scene name, so its refusal can only come from the missing
  // bundle; 1 and -1 lie just outside the list.
  for (int index : {0, 1, -1}) loader->OnLoadSceneButtonPressed(index);
  w.runFrames(3);
  EXPECT_EQ(w.lines(), std::vector<std::string>(
                           3, "E Scene bundle not loaded or invalid scene index. Cannot load scene."));
  EXPECT_EQ(w->activeSceneName(), "Loader");
}

TEST(LoadBundledScene, ItsRoutineOpensTheSceneBundleAndTheButtonShowsOnlyPanelAndBar) {
  TempDir dir;
  // The files must be in place before the routine runs, so that it takes the disk path and
  // downloads nothing.
  gametest::prepareDisk(dir.path(), gametest::packedBundles(), gametest::unusedUrls());
  LoadingWorld w(dir.path());
  w.open("Loader", kScene);
  auto* loader = w.at<game::LoadBundledScene>("Loader");
  loader->sceneBundlePath = w.path(game::kSceneBundle);
  loader->startRoutine(loader->DownloadAndLoadBundles());
  ASSERT_TRUE(w.runUntil([&] { return loader->loadedSceneBundle != nullptr; }));

  loader->OnLoadSceneButtonPressed(0);
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen"));
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/LoadingBar"));
  EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen/LoadingText"));
  // The text is written even though its label stays hidden.
  EXPECT_EQ(w.at<engine::Label>("Canvas/LoadingScreen/LoadingText")->text, "Loading: 0.00%");
  ASSERT_TRUE(w.runUntilScene("Scene_Day"));
  EXPECT_EQ(w.lines(), (std::vector<std::string>{"I Scene bundle already exists locally. Loading from disk.",
                                                 "I scene bundle loaded successfully from disk.",
                                                 "I Scene loaded successfully."}));
}

}  // namespace
