/*
 * Takes the map loading screen from its four bundles to the map that the MapSelected preference
 * picks, or back to the main menu when that map can't be opened. Most of the tests use MapScreen,
 * which prepares current files on disk, so the screen opens them without downloading. The last two
 * begin at the start-up screen with a local server and press Play, to cover bundles that are
 * already open when the map screen wants them. Preferences and addresses are set before the map
 * screen opens, since it acts on them as it runs.
 */
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "game/content/bundle_downloader_ls1.h"
#include "game/loading_fixture.h"

namespace {

using game::kBundleSet;
using gametest::LoadingWorld;
using testing_support::TempDir;

const char* kRefusal = "E Scene bundle not loaded or invalid scene index. Cannot load scene.";
const char* kBackToMenu = "I Opening the main menu instead.";

// Gives six lines: two for the address read and the comparison, then one for each of the four
// bundles in kBundleSet order. Whatever follows depends on the map, so callers append it.
std::vector<std::string> fromDiskLines() {
  std::vector<std::string> out = {"I URLs fetched successfully from the cloud.",
                                  "I All asset bundles are up to date. Loading bundles from disk."};
  for (auto& b : kBundleSet)
    out.push_back(std::string("I ") + b.kindWord + " bundle loaded successfully from disk.");
  return out;
}

// A map loading screen on a data directory whose four bundles are current.
struct MapScreen {
  // Declared before the world so that it is destroyed after it; the directory still exists while
  // the world shuts down.
  TempDir dir;
  std::unique_ptr<LoadingWorld> w;

  explicit MapScreen(const nlohmann::json& settings, std::optional<int> map) {
    // The same addresses are stored with the files and later put in the database. They compare
    // equal, so no download is started.
    gametest::prepareDisk(dir.path(), gametest::packedBundles(), gametest::unusedUrls());
    w = std::make_unique<LoadingWorld>(dir.path());
    w->putAddresses(gametest::unusedUrls());
    // Without a value the key stays unset, which is a different case from storing 0.
    if (map) (*w)->prefs().setInt("MapSelected", *map);
    w->open("LoadingPanel", gametest::loadingScene("BundleDownloaderLS1", settings));
  }
};

// Indices 0 to 2 pass the first check, whatever the number of names. With the two default maps, 2
// therefore gets as far as the scene button and is refused there, while 3 and -1 are stopped
// earlier with a line of their own.
TEST(BundleDownloaderLS1, OpensTheMapThatMapSelectedNames) {
  const nlohmann::json threeMaps = {{"sceneNames", {"Scene_Day", "Scene_Cloudy", "demo_city_night"}}};
  const nlohmann::json defaults = nlohmann::json::object();
  struct Case {
    const char* name;
    nlohmann::json settings;
    std::optional<int> map;
    std::string opens;
    std::vector<std::string> after;
  };
  // A map the screen cannot open sends the player back to the menu instead of leaving the screen up.
  const Case cases[] = {
      {"absent", defaults, std::nullopt, "Scene_Day", {"I Scene loaded successfully."}},
      {"1", defaults, 1, "Scene_Cloudy", {"I Scene loaded successfully."}},
      {"2 with a third map set", threeMaps, 2, "demo_city_night", {"I Scene loaded successfully."}},
      {"2 with the two default maps", defaults, 2, "MainMenu", {kRefusal, kBackToMenu}},
      {"3", threeMaps, 3, "MainMenu", {"E MapSelected 3 is not a map this screen offers.", kBackToMenu}},
      {"-1", threeMaps, -1, "MainMenu", {"E MapSelected -1 is not a map this screen offers.", kBackToMenu}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapScreen screen(c.settings, c.map);
    LoadingWorld& w = *screen.w;
    ASSERT_TRUE(w.runUntilScene(c.opens));
    if (c.opens != "MainMenu") {
      // The map scene carries an object named after it, so finding it shows that the map's content
      // was built and not just a scene of that name opened.
      ASSERT_TRUE(w->findActive("Map " + c.opens));
    }
    auto expected = fromDiskLines();
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(w.lines(), expected);
  }
}

TEST(BundleDownloaderLS1, OpeningTheMapShowsTheLoadingBarInPlaceOfTheDownload) {
  MapScreen screen(nlohmann::json::object(), 1);
  LoadingWorld& w = *screen.w;
  auto* text = w.at<engine::Label>("Canvas/LoadingScreen/LoadingText");
  // Stops at the first text that isn't empty. It has to be 0.00%, so the bar is shown from its
  // start and not from the first progress made.
  ASSERT_TRUE(w.runUntil([&] { return text->text != ""; }));
  EXPECT_EQ(text->text, "Loading: 0.00%");
  EXPECT_EQ(w.at<engine::Slider>("Canvas/LoadingScreen/LoadingBar")->value(), 0.0f);
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen"));
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/LoadingText"));
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/LoadingBar"));
  EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen/DownloadBar"));
  EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen/Percentage"));
  ASSERT_TRUE(w.runUntilScene("Scene_Cloudy"));
}

TEST(BundleDownloaderLS1, SceneButtonRefusesBadIndicesAndNamesNotInTheBundleAndGoesBackToTheMenu) {
  struct Case {
    std::vector<std::string> names;
    const char* line;
  };
  // Index 2 is pressed in both cases. With two names it is past the end of the list; with three it
  // is a valid index, but the bundle holds no scene called "Missing".
  const Case cases[] = {
      {{"Scene_Day", "Scene_Cloudy"}, kRefusal},
      {{"Scene_Day", "Scene_Cloudy", "Missing"}, "E Scene not found in scene bundle: Missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The chosen map is pressed for the player once the bundles are open.
    MapScreen screen({{"sceneNames", c.names}}, 2);
    LoadingWorld& w = *screen.w;
    ASSERT_TRUE(w.runUntilScene("MainMenu"));
    auto expected = fromDiskLines();
    expected.insert(expected.end(), {c.line, kBackToMenu});
    EXPECT_EQ(w.lines(), expected);
  }
}

TEST(BundleDownloaderLS1, AfterTheStartupScreenTheMenuPlayButtonReachesTheMap) {
  TempDir dir;
  gametest::BundleServer server;
  server.serveBundles(gametest::packedBundles());
  std::array<std::string, 4> urls;
  for (size_t i = 0; i < 4; ++i) urls[i] = server.bundleUrl(i);

  LoadingWorld w(dir.path());
  w.putAddresses(urls);
  w->prefs().setInt("MapSelected", 1);
  w.open("Startup", gametest::loadingScene("BundleDownloaderLS", nlohmann::json::object()));
  ASSERT_TRUE(w.runUntilScene("MainMenu"));
  // Drops what the start-up screen logged and requested, so that the checks below see the map
  // screen's doings alone.
  w->log().clear();
  server.clearRequests();

  // The start-up screen kept its four bundles open; the map screen opens the same files again.
  w.at<engine::Button>("Canvas/Play")->click();
  ASSERT_TRUE(w.runUntilScene("Scene_Cloudy"));
  auto expected = fromDiskLines();
  expected.push_back("I Scene loaded successfully.");
  EXPECT_EQ(w.lines(), expected);
  // An empty list shows that the files saved at start-up were used and nothing was fetched again.
  EXPECT_EQ(server.requests(), std::vector<std::string>{});
}

TEST(BundleDownloaderLS1, AnAddressChangedDuringTheRunReplacesTheOpenBundle) {
  TempDir dir;
  gametest::BundleServer server;
  server.serveBundles(gametest::packedBundles());
  std::array<std::string, 4> urls;
  for (size_t i = 0; i < 4; ++i) urls[i] = server.bundleUrl(i);
  LoadingWorld w(dir.path());
  w.putAddresses(urls);
  // Index 0 is Scene_Day, the map that the newer bundle below brings in a changed form.
  w->prefs().setInt("MapSelected", 0);
  w.open("Startup", gametest::loadingScene("BundleDownloaderLS", nlohmann::json::object()));
  ASSERT_TRUE(w.runUntilScene("MainMenu"));

  // The operator publishes a new scene bundle while the game runs.
  const std::string newer =
      services::encodeBundle(services::BundleKind::Scene,
                             {{"scenes/MainMenu.scene", gametest::kMenuScene},
                              {"scenes/LoadingPanel.scene", gametest::loadingPanelScene()},
                              {"scenes/Scene_Day.scene", gametest::mapScene("Scene_Day, new")}})
          .bytes;
  // Served under a new path, because a bundle counts as outdated when its address differs from the
  // stored one; new content behind the old address would go unnoticed.
  server.route("/c/sceneBundle", {newer});
  urls[game::kSceneBundle] = server.url("/c/sceneBundle");
  // Done after the menu has opened and before Play is pressed: the start-up screen has finished
  // with the old addresses, and the map screen is still to read them.
  w.putAddresses(urls);
  w.at<engine::Button>("Canvas/Play")->click();
  ASSERT_TRUE(w.runUntilScene("Scene_Day"));
  // The new file's scene, not the one of the bundle the start-up screen had open.
  EXPECT_TRUE(w->findActive("Map Scene_Day, new"));
  EXPECT_FALSE(w->findActive("Map Scene_Day"));
}

}  // namespace
