/*
 * Plays two loading components against a scripted content catalogue: one checks for updates,
 * fetches map and shaders and opens the main map, the other downloads a demo scene and opens it on
 * a button click. Each test scripts the catalogue's answers, opens a JSON scene and runs frames
 * through CatalogueWorld, which moves the catalogue on before the game. The outcome is read from
 * three records: the calls the fake received, the log, and the bar and panel sampled after each
 * frame.
 */
#include <gtest/gtest.h>

#include "game/content/catalogue_loader.h"
#include "game/content/load_scene_from_cdn.h"
#include "game/game_fixture.h"
#include "services/catalogue/fake_content_catalogue.h"

namespace {

using services::CatalogueStatus;
using services::FakeContentCatalogue;

// The bar starts at 0.3, a value that no scripted download step uses, so a bar nobody wrote to can
// be told from one that was updated. The panel around it starts hidden.
const char* kLoaderScene = R"({"format": 1, "objects": [
  {"name": "Loader", "components": [{"type": "CatalogueLoader", "loadingUI": "Canvas/Loading",
    "progressBar": "Canvas/Loading/Bar", "remoteAssetsURL": "https://cdn.test/assets/",
    "remoteShadersURL": "https://cdn.test/shaders/"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Loading", "active": false, "children": [
      {"name": "Bar", "components": [{"type": "Slider", "value": 0.3}]}]}]}]})";

const char* kMapScene = R"({"format": 1, "objects": [{"name": "Map"}]})";

// A world with the fake catalogue; every frame first lets the catalogue move on, as its threads would.
struct CatalogueWorld {
  // Declared before the catalogue, which is built with this world's main-thread queue and is
  // destroyed before it.
  gametest::GameWorld game;
  FakeContentCatalogue catalogue{game->mainThread()};
  std::vector<float> bar;     // the progress bar's value after each frame
  std::vector<bool> uiShown;  // whether loadingUI was active after each frame

  CatalogueWorld() {
    game->provide<services::ContentCatalogue>(&catalogue);
    game.content->put("scenes/MainMap.scene", kMapScene);
    game.content->put("scenes/DemoCity.scene", kMapScene);
    // Maps the catalogue key to the scene file stored above; the demo test registers its own key
    // the same way.
    catalogue.sceneForKey("MainMap", "MainMap");
  }
  // Members are destroyed in reverse order, the catalogue first. Shutting the world down here ends
  // it while the service it was given still exists.
  ~CatalogueWorld() { game->shutdown(); }

  void frames(int n) {
    // The count is an upper limit: the loop ends once the main map is active. In that last frame
    // the loader's objects are gone, both lookups find nothing and no sample is added, so six
    // frames leave five samples.
    for (int i = 0; i < n && game->activeSceneName() != "MainMap"; ++i) {
      catalogue.step();
      game->step(1.0f / 60);
      if (auto* o = game->findByPath("Canvas/Loading/Bar"))
        bar.push_back(o->component<engine::Slider>()->value());
      if (auto* o = game->findByPath("Canvas/Loading")) uiShown.push_back(o->activeSelf());
    }
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    // Only errors get the E prefix; a warning would appear as I, just like an information line.
    for (auto& l : game.world->log().lines())
      out.push_back((l.level == engine::LogLevel::Error ? "E " : "I ") + l.text);
    return out;
  }
};

// Holds for a shader download that is done at the start. One that takes several frames logs
// progress lines between these two, as the next test shows.
const std::vector<std::string> kShaderLinesAtOnce = {
    "I Starting to download shaders from the remote bucket...", "I Shaders downloaded successfully!"};

TEST(CatalogueLoader, CheckOutcomesDecideWhatIsDownloadedAndWhetherTheMapOpens) {
  struct Case {
    const char* name;
    FakeContentCatalogue::Check check;
    FakeContentCatalogue::Download map;
    std::vector<std::string> lines;
    std::vector<std::string> calls;  // after the two properties and the check
    bool opens;
  };
  const FakeContentCatalogue::Check upToDate{};
  const FakeContentCatalogue::Check oneUpdate{.list = std::vector<std::string>{"SceneAssets"}};
  // A failed check carries no list, which is different from an empty one. The loader logs the
  // error and goes on with the cached content.
  const FakeContentCatalogue::Check offline{.status = CatalogueStatus::Failed,
                                            .list = std::nullopt,
                                            .error = "Failed to download catalogue.json: offline"};
  // Takes the head by value, so it can append the shared shader lines and return the result
  // without changing them.
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // Without an update, or after a failed check, the map download is skipped, yet the shaders are
  // fetched and the map opens. A failed map download ends the run: no shader download, no scene
  // call, and the loader scene stays active.
  const Case cases[] = {
      {"up to date",
       upToDate,
       {},
       with({"I Assets are already cached."}, kShaderLinesAtOnce),
       {"download ShaderBundle", "scene MainMap"},
       true},
      {"one update",
       oneUpdate,
       {.progressSteps = {0.25f, 0.5f}},
       with({"I Assets need to be downloaded.", "I Download successful!"}, kShaderLinesAtOnce),
       {"download MainMap", "download ShaderBundle", "scene MainMap"},
       true},
      {"failed check",
       offline,
       {},
       with({"E Catalogue update check failed: Failed to download catalogue.json: offline. Using the cached "
             "content."},
            kShaderLinesAtOnce),
       {"download ShaderBundle", "scene MainMap"},
       true},
      {"failed map download",
       oneUpdate,
       {.progressSteps = {0.5f}, .succeeds = false},
       {"I Assets need to be downloaded.", "E Download failed!"},
       {"download MainMap"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogueWorld w;
    // The answers are scripted before the scene opens, because the loader starts its check by
    // itself.
    w.catalogue.answerCheck(c.check);
    w.catalogue.scriptDownload("MainMap", c.map);
    w.catalogue.scriptDownload("ShaderBundle", {.doneAtStart = true});
    w.game.open("Catalogue", kLoaderScene);
    w.frames(20);
    EXPECT_EQ(w.lines(), c.lines);
    // Both addresses must be set before the check, and the comparison covers the order as well as
    // the content.
    auto calls =
        std::vector<std::string>{"property RemoteAssetsLoadPath=https://cdn.test/assets/",
                                 "property RemoteShadersLoadPath=https://cdn.test/shaders/", "check"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(w.catalogue.calls(), calls);
    EXPECT_EQ(w.game->activeSceneName(), c.opens ? "MainMap" : "Catalogue");
  }
}

TEST(CatalogueLoader, UpdatePathShowsProgressThenWaitsForTheShadersBeforeTheMap) {
  CatalogueWorld w;
  w.catalogue.answerCheck({.list = std::vector<std::string>{"SceneAssets", "Shaders"}});
  w.catalogue.scriptDownload("MainMap", {.progressSteps = {0.25f, 0.5f}});
  w.catalogue.scriptDownload("ShaderBundle", {.progressSteps = {0.5f}});
  w.game.open("Catalogue", kLoaderScene);
  w.frames(20);
  EXPECT_EQ(w.lines(),
            (std::vector<std::string>{"I Assets need to be downloaded.", "I Download successful!",
                                      "I Starting to download shaders from the remote bucket...",
                                      "I Shader download progress: 0", "I Shader download progress: 0.5",
                                      "I Shaders downloaded successfully!"}));
  // Frame by frame: the check ends, the bar follows the download from the frame it begins, the panel goes
  // once it is done; the map replaces the scene at the end of the frame in which the shaders are in.
  EXPECT_EQ(w.uiShown, (std::vector<bool>{true, true, true, false, false}));
  // The 0.3 from the scene gives way to 0 when the download begins. The last step reported is 0.5,
  // and the bar keeps it once the panel is hidden; nothing sets it to 1.
  EXPECT_EQ(w.bar, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(w.game->activeSceneName(), "MainMap");
}

TEST(CatalogueLoader, DownloadDoneAtStartShowsAndHidesThePanelInOneFrameWithoutTouchingTheBar) {
  CatalogueWorld w;
  w.catalogue.answerCheck({.list = std::vector<std::string>{"SceneAssets"}});
  w.catalogue.scriptDownload("MainMap", {.doneAtStart = true});
  // Still running after the first frame, so that the scene is there to look at.
  w.catalogue.scriptDownload("ShaderBundle", {.progressSteps = {0.5f}});
  w.game.open("Catalogue", kLoaderScene);
  w.frames(1);
  // Samples are taken after the frame, so a panel shown and hidden within it reads as hidden. The
  // log line checked last is what proves that the download path was taken and not the cached one.
  EXPECT_EQ(w.uiShown, std::vector<bool>{false});
  EXPECT_EQ(w.bar, std::vector<float>{0.3f});
  EXPECT_EQ(w.lines().front(), "I Assets need to be downloaded.");
}

// The button starts inactive and is wired to LoadDemo in the scene data, so clicking it tests that
// wiring together with the method.
const char* kDemoScene = R"({"format": 1, "objects": [
  {"name": "Demo", "components": [{"type": "LoadSceneFromCDN", "m_Slider": "Canvas/Download",
    "m_SliderLoad": "Canvas/Open", "m_Button": "Canvas/Play", "demoSceneKey": "Pack/Demo.scene"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Download", "components": [{"type": "Slider"}]},
    {"name": "Open", "components": [{"type": "Slider"}]},
    {"name": "Play", "active": false, "components": [{"type": "Button", "onClick": [
      {"target": "Demo", "component": "LoadSceneFromCDN", "method": "LoadDemo"}]}]}]}]})";

TEST(LoadSceneFromCDN, FirstBarFollowsTheDownloadThenTheButtonOpensTheDemo) {
  CatalogueWorld w;
  w.catalogue.scriptDownload("Pack/Demo.scene", {.progressSteps = {0.25f, 0.75f}});
  w.catalogue.sceneForKey("Pack/Demo.scene", "DemoCity");
  w.game.open("Cdn", kDemoScene);
  auto slider = [&](const char* path) {
    return w.game->findByPath(path)->component<engine::Slider>()->value();
  };
  auto* demo = w.game->findByPath("Demo")->component<game::LoadSceneFromCDN>();
  // Each frame brings one scripted step. Until the download ends, the second bar stays at 0, the
  // button stays hidden and loading stays false.
  for (float expected : {0.25f, 0.75f}) {
    w.frames(1);
    EXPECT_EQ(slider("Canvas/Download"), expected);
    EXPECT_EQ(slider("Canvas/Open"), 0.0f);
    EXPECT_FALSE(w.game->findByPath("Canvas/Play")->activeSelf());
    EXPECT_FALSE(demo->loading);
  }
  // The scripted steps are used up, so the download completes within these frames, which reveals
  // the button. The demo scene is not opened yet; that takes the click.
  w.frames(2);
  EXPECT_TRUE(w.game->findByPath("Canvas/Play")->activeSelf());
  EXPECT_TRUE(demo->loading);
  w.game->findByPath("Canvas/Play")->component<engine::Button>()->click();
  w.frames(2);
  EXPECT_EQ(w.game->activeSceneName(), "DemoCity");
  EXPECT_EQ(w.catalogue.calls(),
            (std::vector<std::string>{"download Pack/Demo.scene", "scene Pack/Demo.scene"}));
}

TEST(LoadSceneFromCDN, FailedDownloadSaysFailedAndKeepsTheButtonHidden) {
  CatalogueWorld w;
  w.catalogue.scriptDownload("Pack/Demo.scene", {.succeeds = false});
  w.game.open("Cdn", kDemoScene);
  w.frames(3);
  EXPECT_EQ(w.lines(), std::vector<std::string>{"I failed"});
  EXPECT_FALSE(w.game->findByPath("Canvas/Play")->activeSelf());
}

}  // namespace
