/*
 * Runs BundleDownloader and LoadBundles in a headless world over a temporary directory and
 * compares the whole log, the requests the server saw and the files left on disk. Index i means
 * the same bundle in the addresses, the file paths, kBundleSet and the state letters.
 * BundleDownloader gets its addresses from the cloud read that putAddresses prepares, LoadBundles
 * from its own scene settings. A test sets up disk, server and addresses, opens the scene, then
 * plays frames until the buttons unlock or the last handle appears.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/content/bundle_downloader.h"
#include "game/content/load_bundles.h"
#include "game/loading_fixture.h"
#include "services/web/fake_web_client.h"

namespace {

namespace fs = std::filesystem;
using game::kBundleSet;
using gametest::BundleServer;
using gametest::LoadingWorld;
using testing_support::TempDir;

// The result keeps the bundle order, because loadBundlesScene and loadLines both pick addresses by
// position.
std::array<std::string, 4> serverUrls(const BundleServer& server, const std::string& dir = "b") {
  std::array<std::string, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = server.bundleUrl(i, dir);
  return out;
}

std::string downloaderScene() {
  return gametest::loadingScene("BundleDownloader", {{"BannerAds", "Banner"}});
}

// LoadBundles with its addresses as settings and a button that opens its first scene, as a scene would
// offer it.
std::string loadBundlesScene(const std::array<std::string, 4>& urls) {
  // The positions are fixed: 0 built-in data, 1 scenes, 2 shaders, 3 vehicles. Swapping two here
  // would send a download to another bundle's file and break the address in its expected log line.
  nlohmann::json loader = {{"type", "LoadBundles"},
                           {"builtInDataURL", urls[0]},
                           {"sceneBundleURL", urls[1]},
                           {"shadersBundleURL", urls[2]},
                           {"vehiclesBundleURL", urls[3]}};
  // nlohmann::json reads a braced list of text-and-value pairs as an object. A list holding one
  // object therefore needs a further pair of braces; without it "components" or "children" would
  // become an object instead of an array.
  nlohmann::json scene = {{"format", 1},
                          {"objects",
                           {{{"name", "Loader"}, {"components", {loader}}},
                            {{"name", "Canvas"},
                             {"components", {{{"type", "Canvas"}}}},
                             {"children",
                              {{{"name", "Open"},
                                {"components",
                                 {{{"type", "Button"},
                                   {"onClick",
                                    {{{"target", "Loader"},
                                      {"component", "LoadBundles"},
                                      {"method", "OnLoadSceneButtonPressed"},
                                      {"arg", 0}}}}}}}}}}}}}};
  return scene.dump();
}

// The lines of the download-and-load path of a download-if-missing loader; `states` has one letter per
// bundle: P present (opened from its file), M missing (downloaded, then opened).
std::vector<std::string> loadLines(const std::array<std::string, 4>& urls, const std::string& states) {
  // Bundles are handled strictly one after another, so the lines of two bundles never mix. "PMMM"
  // gives two lines for bundle 0 (exists, loaded) and three for each of the others (missing,
  // downloaded, loaded), eleven in total.
  std::vector<std::string> out;
  for (size_t i = 0; i < 4; ++i) {
    if (states[i] == 'P') {
      out.push_back(std::string("I ") + kBundleSet[i].existsLine);
    } else {
      // An address is read only for an M, which lets a caller pass empty addresses when the states
      // are "PPPP".
      out.push_back(std::string("I ") + kBundleSet[i].missingLine);
      out.push_back("I Bundle downloaded successfully from " + urls[i] + ".");
    }
    out.push_back(std::string("I ") + kBundleSet[i].kindWord + " bundle loaded successfully from disk.");
  }
  return out;
}

// These follow the line of the fourth bundle, so the banner is requested after loading has ended.
const std::vector<std::string> kBannerLines = {"I Creating banner view", "I Loading banner ad."};

void placeFiles(LoadingWorld& w, const std::array<std::string, 4>& bundles) {
  for (size_t i = 0; i < 4; ++i) testing_support::writeFile(w.path(i), bundles[i]);
}

// The tests use this as the sign that BundleDownloader has finished, because the button stays
// locked while bundles are still being fetched or opened.
bool buttonInteractable(LoadingWorld& w) {
  return w.at<engine::Button>("Canvas/Play")->interactable;
}

TEST(BundleDownloader, DownloadsOnlyMissingFilesThenUnlocksItsButtonsWithoutStoringAnything) {
  struct Case {
    const char* name;
    std::function<void(LoadingWorld&, const std::array<std::string, 4>&)> disk;
    std::string states;
    std::vector<std::string> requested;
  };
  // `states` and `requested` have to agree: one path for each M, in bundle order, since the
  // request lists are compared as sequences. "PPMP" has its M at index 2 and so expects the path
  // of bundle 2 alone.
  const Case cases[] = {
      {"first start",
       [](LoadingWorld&, const auto&) {},
       "MMMM",
       {BundleServer::bundlePath(0), BundleServer::bundlePath(1), BundleServer::bundlePath(2),
        BundleServer::bundlePath(3)}},
      {"all present", [](LoadingWorld& w, const auto& b) { placeFiles(w, b); }, "PPPP", {}},
      {"one missing",
       [](LoadingWorld& w, const auto& b) {
         placeFiles(w, b);
         fs::remove(w.path(2));
       },
       "PPMP",
       {BundleServer::bundlePath(2)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BundleServer server;
    const auto bundles = gametest::packedBundles();
    server.serveBundles(bundles);
    const auto urls = serverUrls(server);
    LoadingWorld w(dir.path());
    // Present files are another version than the server's: they are opened whatever address they came from.
    c.disk(w, gametest::packedBundles("old"));
    w.putAddresses(urls);
    w.open("Bundles", downloaderScene());
    // The display is checked before further frames are played, because the whole loading screen is
    // switched off by the time the button unlocks.
    EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen"));
    EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/DownloadBar"));
    EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/Percentage"));
    EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen/Counter"));
    EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen/LoadingBar"));
    EXPECT_FALSE(buttonInteractable(w));

    ASSERT_TRUE(w.runUntil([&] { return buttonInteractable(w); }));
    auto expected = loadLines(urls, c.states);
    // loadLines covers the bundles alone, so the line of the address read goes in front and the
    // banner lines go behind.
    expected.insert(expected.begin(), "I URLs fetched successfully from the cloud.");
    expected.insert(expected.end(), kBannerLines.begin(), kBannerLines.end());
    EXPECT_EQ(w.lines(), expected);
    EXPECT_EQ(server.requests(), c.requested);
    EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen"));
    EXPECT_EQ(w->activeSceneName(), "Bundles");
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FALSE(w->prefs().hasKey(kBundleSet[i].storedAddressKey));
      // The content tells a download from a file left alone: an M must now hold the server's
      // bytes, a P still the old ones that were placed before the start.
      EXPECT_EQ(testing_support::readFile(w.path(i)),
                c.states[i] == 'M' ? bundles[i] : gametest::packedBundles("old")[i]);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "prefs")) << "the store was flushed";

    // Button 0 opens "MainMap" from the scene bundle.
    w.at<game::BundleDownloader>("Loader")->OnLoadSceneButtonPressed(0);
    ASSERT_TRUE(w.runUntilScene("MainMap"));
    EXPECT_EQ(w.lines().back(), "I Scene loaded successfully.");
  }
}

TEST(BundleDownloader, AddressReadFailureOpensWhatIsOnDiskOnlyWhenEveryFileIsThere) {
  for (bool allPresent : {true, false}) {
    SCOPED_TRACE(allPresent ? "all present" : "one missing");
    TempDir dir;
    LoadingWorld w(dir.path());
    placeFiles(w, gametest::packedBundles());
    if (!allPresent) fs::remove(w.path(3));
    // The empty loop repeats failNext until it returns false, so the test does not depend on how
    // many reads are waiting.
    w.answer = [](services::FakeTreeDatabase& db) {
      while (db.failNext("offline")) {
      }
    };
    w.open("Bundles", downloaderScene());
    if (allPresent) {
      ASSERT_TRUE(w.runUntil([&] { return buttonInteractable(w); }));
      // Empty addresses are enough because no P line contains one. The expected log has eleven
      // lines: one error, eight for the four bundles and two for the banner.
      auto expected = loadLines({}, "PPPP");
      expected.insert(expected.begin(), "E Failed to fetch URLs from the cloud: offline");
      expected.insert(expected.end(), kBannerLines.begin(), kBannerLines.end());
      EXPECT_EQ(w.lines(), expected);
    } else {
      // Here the expected outcome is that nothing more happens, so there is no condition to wait
      // for and a fixed number of frames is played instead.
      w.runFrames(10);
      EXPECT_EQ(w.lines(), std::vector<std::string>{"E Failed to fetch URLs from the cloud: offline"});
      EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen"));
      EXPECT_FALSE(buttonInteractable(w));
    }
  }
}

TEST(BundleDownloader, FileThatDoesNotOpenIsDeletedSoTheNextStartDownloadsIt) {
  TempDir dir;
  BundleServer server;
  const auto bundles = gametest::packedBundles();
  server.serveBundles(bundles);
  const auto urls = serverUrls(server);
  {
    // The inner block ends the first world before a second one opens the same directory. The
    // server lives outside it, so its request list spans both starts.
    LoadingWorld w(dir.path());
    placeFiles(w, bundles);
    // The file exists, so the first start tries to open it rather than download it. The failure
    // does not stop the start: the buttons still unlock, and the file is gone afterwards.
    testing_support::writeFile(w.path(1), "<html>captive portal</html>");
    w.putAddresses(urls);
    w.open("Bundles", downloaderScene());
    ASSERT_TRUE(w.runUntil([&] { return buttonInteractable(w); }));
    EXPECT_FALSE(fs::exists(w.path(1)));
    EXPECT_EQ(server.requests(), std::vector<std::string>{});
  }
  LoadingWorld next(dir.path());
  next.putAddresses(urls);
  next.open("Bundles", downloaderScene());
  ASSERT_TRUE(next.runUntil([&] { return buttonInteractable(next); }));
  EXPECT_EQ(server.requests(), std::vector<std::string>{BundleServer::bundlePath(1)});
  EXPECT_EQ(testing_support::readFile(next.path(1)), bundles[1]);
}

TEST(BundleDownloader, ProgressLabelReadsProgressWithTwoDecimals) {
  TempDir dir;
  auto web = std::make_unique<services::FakeWebClient>();
  // The reference is taken before the pointer moves into the world, which owns the client from
  // then on; `web` is null after the move.
  services::FakeWebClient& fake = *web;
  const auto bundles = gametest::packedBundles();
  const auto urls = gametest::scriptBundles(fake, bundles, [](size_t) { return std::vector<float>{0.5f}; });
  LoadingWorld w(dir.path(), std::move(web));
  w.putAddresses(urls);
  w.open("Bundles", downloaderScene());
  w.step();
  auto* text = w.at<engine::Label>("Canvas/LoadingScreen/Percentage");
  EXPECT_EQ(text->text, "Progress: 0.00%");
  // The scripted 0.5 arrives with the client's step, and the label shows it after the world's next
  // frame. The label multiplies by 100 and prints "50.00", while the slider keeps the plain 0.5,
  // which a float holds exactly.
  fake.step();
  w.step();
  EXPECT_EQ(text->text, "Progress: 50.00%");
  EXPECT_EQ(w.at<engine::Slider>("Canvas/LoadingScreen/DownloadBar")->value(), 0.5f);
}

TEST(LoadBundles, DownloadsMissingFilesWithoutDisplayAndLogsTheSceneOnlyOnceItHasOpened) {
  TempDir dir;
  BundleServer server;
  const auto bundles = gametest::packedBundles();
  server.serveBundles(bundles);
  const auto urls = serverUrls(server);
  LoadingWorld w(dir.path());
  testing_support::writeFile(w.path(0), bundles[0]);
  w.open("Loaders", loadBundlesScene(urls));
  auto* loader = w.at<game::LoadBundles>("Loader");
  // The vehicles bundle is the last of the four, so its handle being set means that the other
  // three have been dealt with.
  ASSERT_TRUE(w.runUntil([&] { return loader->loadedVehiclesBundle != nullptr; }));
  EXPECT_EQ(w.lines(), loadLines(urls, "PMMM"));
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{BundleServer::bundlePath(1), BundleServer::bundlePath(2),
                                      BundleServer::bundlePath(3)}));
  EXPECT_TRUE(w.db.pendingCalls().empty()) << "it read the database";
  EXPECT_FALSE(fs::exists(dir.path() / "prefs"));

  // Clearing the log leaves only what the click causes for the comparisons below.
  w->log().clear();
  w.at<engine::Button>("Canvas/Open")->click();
  // The opening has begun but not finished: no success yet.
  EXPECT_EQ(w->activeSceneName(), "Loaders");
  EXPECT_EQ(w.lines(), std::vector<std::string>{});
  ASSERT_TRUE(w.runUntilScene("MainMap"));
  EXPECT_EQ(w.lines(), std::vector<std::string>{"I Scene loaded successfully."});
}

TEST(LoadBundles, ClosesItsFourBundlesWhenDestroyedWhileWhatWasTakenFromThemLivesOn) {
  TempDir dir;
  LoadingWorld w(dir.path());
  placeFiles(w, gametest::packedBundles());
  w.open("Loaders", loadBundlesScene(gametest::unusedUrls()));
  auto* loader = w.at<game::LoadBundles>("Loader");
  ASSERT_TRUE(w.runUntil([&] { return loader->loadedVehiclesBundle != nullptr; }));
  // These copies keep the handle objects alive after the component is gone, so isOpen() can still
  // be asked and shows that the bundles were closed, not merely let go.
  std::array<std::shared_ptr<services::BundleHandle>, 4> handles = {
      loader->loadedBuiltInDataBundle, loader->loadedSceneBundle, loader->loadedShadersBundle,
      loader->loadedVehiclesBundle};
  auto paint = w->assets().material("Paint");
  ASSERT_NE(paint, nullptr);

  // The map that its button opens replaces its scene and so destroys it.
  loader->OnLoadSceneButtonPressed(0);
  ASSERT_TRUE(w.runUntilScene("MainMap"));
  w.runFrames(2);
  for (auto& handle : handles) EXPECT_FALSE(handle->isOpen());
  EXPECT_TRUE(w->service<services::BundleRegistry>()->openBundles().empty());
  EXPECT_NE(w->findActive("Map MainMap"), nullptr);
  EXPECT_EQ(paint->shader()->name, "Car");
}

TEST(LoadBundles, DestroyedBeforeAnyBundleOpenedClosesNothing) {
  TempDir dir;
  auto web = std::make_unique<services::FakeWebClient>();
  LoadingWorld w(dir.path(), std::move(web));
  w.open("Loaders", loadBundlesScene(gametest::unusedUrls()));
  // There are no files on disk and nothing steps the fake client, so no bundle can have opened
  // when the object goes. The component has to cope with four empty handles.
  w->destroy(w->findByPath("Loader"));
  w.runFrames(3);
  // Error lines start with "E ". Other lines are allowed, since the test is about the absence of
  // errors and not about an empty log.
  for (auto& line : w.lines()) EXPECT_NE(line.substr(0, 2), "E ") << line;
}

}  // namespace
