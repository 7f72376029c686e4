/*
 * Follows the start-up screen from reading four addresses, through comparing them with the stored
 * ones, to opening the bundles and the main menu. Bundles come from disk when all are current, and
 * otherwise through the download path, which replaces what is stale or missing. Tests build the
 * expected log with downloadPathLines or fromDiskLines and compare it whole, so the order of steps
 * is checked too. A new LoadingWorld on the same directory plays the part of a later start, with
 * files and flushed preferences as the state carried over. Downloads come from a local server or,
 * where progress and arrival order matter, from a scripted client.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/prefs.h"
#include "game/content/bundle_downloader_ls.h"
#include "game/loading_fixture.h"
#include "services/web/fake_web_client.h"

namespace {

namespace fs = std::filesystem;
using game::kBundleSet;
using gametest::BundleServer;
using gametest::LoadingWorld;
using testing_support::TempDir;

std::string startupScene(const nlohmann::json& settings = nlohmann::json::object()) {
  return gametest::loadingScene("BundleDownloaderLS", settings);
}

// Index i is the bundle's place in kBundleSet, the order shared by the files, addresses and
// expected lines in these tests.
std::array<std::string, 4> serverUrls(const BundleServer& server, const std::string& dir = "b") {
  std::array<std::string, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = server.bundleUrl(i, dir);
  return out;
}

std::string loadedLine(size_t i) {
  return std::string("I ") + kBundleSet[i].kindWord + " bundle loaded successfully from disk.";
}

// Both routes end with these two lines, after the last bundle has been opened.
const std::vector<std::string> kBannerLines = {"I Creating banner view", "I Loading banner ad."};

// The lines of a successful read followed by the download-and-load path. `states` has one letter per bundle:
// C current (opened from its file), S stale (deleted, then downloaded), M missing (downloaded).
std::vector<std::string> downloadPathLines(LoadingWorld& w, const std::array<std::string, 4>& urls,
                                           const std::string& states) {
  // For "CCMC" this gives 13 lines: the read, the notice that bundles need updating, two for each
  // C, three for the M and two for the banner.
  std::vector<std::string> out = {"I URLs fetched successfully from the cloud."};
  // Deletions get a loop of their own because all four addresses are compared, and stale files
  // removed, before the first download line appears.
  for (size_t i = 0; i < 4; ++i)
    if (states[i] == 'S') out.push_back("I Deleted old bundle at: " + w.path(i));
  out.push_back("I Some asset bundles need updating. Downloading updated bundles.");
  for (size_t i = 0; i < 4; ++i) {
    if (states[i] == 'C') {
      out.push_back(std::string("I ") + kBundleSet[i].existsLine);
    } else {
      // A stale bundle joins the missing ones here: its file has just been deleted, so it logs the
      // same lines from now on.
      out.push_back(std::string("I ") + kBundleSet[i].missingLine);
      out.push_back("I Bundle downloaded successfully from " + urls[i] + ".");
    }
    out.push_back(loadedLine(i));
  }
  out.insert(out.end(), kBannerLines.begin(), kBannerLines.end());
  return out;
}

// Leaves out the two lines about the read, because this route is also taken after a failed read,
// which logs something else; callers add their own beginning.
std::vector<std::string> fromDiskLines() {
  std::vector<std::string> out;
  for (size_t i = 0; i < 4; ++i) out.push_back(loadedLine(i));
  out.insert(out.end(), kBannerLines.begin(), kBannerLines.end());
  return out;
}

// The counter goes up with each bundle opened, not with each one tried, so a start with one
// failure ends at "Downloaded 3/4".
const std::vector<std::string> kCounter = {"Downloaded 1/4", "Downloaded 2/4", "Downloaded 3/4",
                                           "Downloaded 4/4"};

// What is on storage, as a new run would find it.
std::string storedAddress(const fs::path& dir, size_t bundle) {
  // A separate store is loaded from the file, so values that the running world has set but not
  // flushed don't count. "<absent>" keeps a missing key apart from a stored empty text.
  engine::Log log;
  engine::Prefs stored(log, dir / "prefs");
  stored.load();
  return stored.hasKey(kBundleSet[bundle].storedAddressKey)
             ? stored.getString(kBundleSet[bundle].storedAddressKey)
             : "<absent>";
}

// Directory order is unspecified, so the result is fit for comparing with an empty list but not
// with several names in a fixed order.
std::vector<std::string> leftoverPartFiles(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".part") out.push_back(e.path().filename().string());
  return out;
}

// A complete first start, leaving the four files and their addresses on storage.
void firstStart(const fs::path& dir, BundleServer& server) {
  // The world ends with this function, which frees the directory for the next start. A failed
  // ASSERT leaves just this helper, and the calling test goes on.
  LoadingWorld w(dir);
  w.putAddresses(serverUrls(server));
  w.open("Startup", startupScene());
  ASSERT_TRUE(w.runUntilScene("MainMenu"));
  // Forgets the first downloads, so that the next start's requests can be compared on their own.
  server.clearRequests();
}

TEST(BundleDownloaderLS, FirstStartDownloadsEveryBundleShowsTheCounterAndOpensTheMenu) {
  TempDir dir;
  BundleServer server;
  const auto bundles = gametest::packedBundles();
  server.serveBundles(bundles);
  const auto urls = serverUrls(server);

  LoadingWorld w(dir.path());
  w.putAddresses(urls);
  w.open("Startup", startupScene());

  // Only the four settings keys are read, never the root that also holds the players' records.
  EXPECT_EQ(w.db.pendingCalls(), (std::vector<std::string>{"get builtInDataURL", "get sceneBundleURL",
                                                           "get shadersBundleURL", "get vehiclesBundleURL"}));
  // The database hasn't answered yet, so this is the screen before an address is known: the
  // download widgets are showing, the loading ones are hidden and Play can't be pressed.
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen"));
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/DownloadBar"));
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/Percentage"));
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/Counter"));
  EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen/LoadingText"));
  EXPECT_FALSE(w.activeAt("Canvas/LoadingScreen/LoadingBar"));
  EXPECT_FALSE(w.at<engine::Button>("Canvas/Play")->interactable);

  ASSERT_TRUE(w.runUntilScene("MainMenu"));
  EXPECT_EQ(w.lines(), downloadPathLines(w, urls, "MMMM"));
  EXPECT_EQ(w.counterTexts(), kCounter);
  // One request per bundle, in set order; a retry or a second fetch would make the list longer.
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{BundleServer::bundlePath(0), BundleServer::bundlePath(1),
                                      BundleServer::bundlePath(2), BundleServer::bundlePath(3)}));
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(kBundleSet[i].fileName);
    EXPECT_EQ(testing_support::readFile(w.path(i)), bundles[i]);
    EXPECT_EQ(storedAddress(dir.path(), i), urls[i]);
  }
  EXPECT_EQ(leftoverPartFiles(dir.path()), std::vector<std::string>{});

  // The ad loads wait until the test lets them finish, which happens here with the menu already
  // open, so a banner requested by the start-up screen still gets shown after that screen has
  // gone.
  w.ads.completeLoads();
  auto shown = w.ads.shownBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].unitId, "citydrive-banner");
  EXPECT_EQ(shown[0].edge, services::ScreenEdge::Top);
  EXPECT_EQ(shown[0].size, services::AdSize::standard());
}

// Changes one thing between two starts and checks which bundles are fetched again. The address
// alone decides whether a file is current; its content isn't compared.
TEST(BundleDownloaderLS, LaterStartComparesTheStoredAddresses) {
  struct Case {
    const char* name;
    // Applied between the first start and this one.
    std::function<void(LoadingWorld&, BundleServer&)> change;
    std::string states;  // "" for the from-disk path
    std::vector<std::string> requested;
  };
  const std::string changedVehicles = "/v2/vehiclesBundlePath";
  // Paths can be case-sensitive, so an address that differs in one letter's case counts as
  // changed.
  const std::string caseVehicles = "/b/VehiclesBundlePath";
  const Case cases[] = {
      {"unchanged", [](LoadingWorld&, BundleServer&) {}, "", {}},
      {"vehicles address changed",
       [&](LoadingWorld& w, BundleServer& s) { w.db.put("vehiclesBundleURL", s.url(changedVehicles)); },
       "CCCS",
       {changedVehicles}},
      {"address differs only in letter case",
       [&](LoadingWorld& w, BundleServer& s) { w.db.put("vehiclesBundleURL", s.url(caseVehicles)); },
       "CCCS",
       {caseVehicles}},
      {"file deleted outside the game",
       [](LoadingWorld& w, BundleServer&) { fs::remove(w.path(2)); },
       "CCMC",
       {BundleServer::bundlePath(2)}},
      {"preferences erased",
       [](LoadingWorld& w, BundleServer&) {
         // The files stay while their stored addresses go. A file without an address is treated as
         // stale, not missing, so the expected states are SSSS and the log includes four
         // deletions.
         w->prefs().deleteAll();
         w->prefs().flush();
       },
       "SSSS",
       {BundleServer::bundlePath(0), BundleServer::bundlePath(1), BundleServer::bundlePath(2),
        BundleServer::bundlePath(3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BundleServer server;
    const auto bundles = gametest::packedBundles();
    server.serveBundles(bundles);
    // Both new paths serve another version of the vehicles bundle, index 3, and are set up for all
    // cases although two of them make use of one.
    server.route(changedVehicles, {gametest::packedBundles("2")[3]});
    server.route(caseVehicles, {gametest::packedBundles("2")[3]});
    firstStart(dir.path(), server);

    LoadingWorld w(dir.path());
    auto urls = serverUrls(server);
    w.putAddresses(urls);
    // Runs after putAddresses, so an address set by the case replaces the usual one instead of
    // being overwritten by it.
    c.change(w, server);
    // Takes over whatever address the case left in the database, because the expected log and the
    // stored address must both name it.
    if (auto v = w.db.peek("vehiclesBundleURL"); v.exists()) urls[3] = v.value().toText();
    // Unflushed: it reaches storage only if this start flushes the store.
    w->prefs().setInt("Probe", 1);
    w.open("Startup", startupScene());
    ASSERT_TRUE(w.runUntilScene("MainMenu"));

    EXPECT_EQ(server.requests(), c.requested);
    if (c.states.empty()) {
      auto expected = fromDiskLines();
      expected.insert(expected.begin(), {"I URLs fetched successfully from the cloud.",
                                         "I All asset bundles are up to date. Loading bundles from disk."});
      EXPECT_EQ(w.lines(), expected);
      // The counter belongs to downloading, so the from-disk route must never have shown it.
      EXPECT_EQ(w.counterTexts(), std::vector<std::string>{});
      // Throws away what hasn't reached storage. The probe disappears with it unless this start
      // flushed the store at some point.
      w->prefs().discardUnsaved();
      EXPECT_FALSE(w->prefs().hasKey("Probe")) << "the from-disk path flushed the store";
    } else {
      EXPECT_EQ(w.lines(), downloadPathLines(w, urls, c.states));
      EXPECT_EQ(w.counterTexts(), kCounter);
    }
    // Holds on both routes: after a complete start, storage names the address that each file came
    // from.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(storedAddress(dir.path(), i), urls[i]) << kBundleSet[i].fileName;
  }
}

// Breaks one bundle in five ways. The menu must still open, and the damage must not last: neither
// file nor address may remain, so that the next start downloads this bundle again.
TEST(BundleDownloaderLS, BundleThatFailsToArriveStillOpensTheMenuAndIsFetchedAgainNextStart) {
  struct Case {
    const char* name;
    size_t bundle;
    BundleServer::Answer answer;
    std::string body;  // empty: the real bundle
    // The lines this bundle logs after its "does not exist locally" line, with {url} and {path} filled in.
    std::vector<std::string> lines;
  };
  // The line about a deleted bundle appears where the download succeeded but the file couldn't be
  // used. After a failed transfer no file was put in place, so there is nothing to delete and the
  // lines end with the load failure.
  const Case cases[] = {
      {"server error",
       2,
       BundleServer::Answer::ServerError,
       "",
       {"E Failed to download bundle from {url}: HTTP/1.1 500 Internal Server Error",
        "E Cannot open bundle {path}: file not found", "E Failed to load shaders bundle from disk."}},
      {"not a bundle",
       3,
       BundleServer::Answer::Body,
       "<html>maintenance</html>",
       {"I Bundle downloaded successfully from {url}.", "E Cannot open bundle {path}: not a zip archive",
        "E Failed to load vehicles bundle from disk.", "I Deleted old bundle at: {path}"}},
      {"cut short",
       0,
       BundleServer::Answer::CutShort,
       "",
       {"E Failed to download bundle from {url}: {cut}", "E Cannot open bundle {path}: file not found",
        "E Failed to load built-in data bundle from disk."}},
      // A whole, verified bundle, but of another kind than the address's slot.
      {"bundle of another kind",
       2,
       BundleServer::Answer::Body,
       gametest::packedBundles("other")[3],
       {"I Bundle downloaded successfully from {url}.",
        "E The bundle at {path} is a vehicles bundle, not a shaders bundle.",
        "E Failed to load shaders bundle from disk.", "I Deleted old bundle at: {path}"}},
      // One wrong-typed field in a template would fail every copy of it, at every start.
      {"template that does not build",
       3,
       BundleServer::Answer::Body,
       services::encodeBundle(services::BundleKind::Vehicles,
                              {{"templates/Car.template",
                                R"({"format": 1, "root": {"name": "Car", "components": [
                                   {"type": "MeshRenderer", "mesh": 42}]}})"}})
           .bytes,
       {"I Bundle downloaded successfully from {url}.",
        "E {path}:templates/Car.template: Car: MeshRenderer.mesh: expected a text, found a number",
        "E Failed to load vehicles bundle from disk.", "I Deleted old bundle at: {path}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BundleServer server;
    const auto bundles = gametest::packedBundles();
    server.serveBundles(bundles);
    // Set after serveBundles, so that it replaces one of the routes made there. An empty body
    // stands for the real bundle, which the cut-short case needs as something to cut.
    server.route(BundleServer::bundlePath(c.bundle), {c.body.empty() ? bundles[c.bundle] : c.body, c.answer});
    const auto urls = serverUrls(server);
    {
      // Lives in a block of its own, so this run is over before the next one opens the same
      // directory.
      LoadingWorld w(dir.path());
      w.putAddresses(urls);
      w.open("Startup", startupScene());
      ASSERT_TRUE(w.runUntilScene("MainMenu"));

      auto lines = w.lines();
      auto start =
          std::find(lines.begin(), lines.end(), std::string("I ") + kBundleSet[c.bundle].missingLine);
      ASSERT_NE(start, lines.end());
      // Guards the indexing below. The count includes the line found by the search, so a case with
      // four lines needs at least five from there on.
      ASSERT_GE(lines.end() - start, static_cast<long>(c.lines.size() + 1));
      for (size_t k = 0; k < c.lines.size(); ++k) {
        std::string expected = c.lines[k];
        auto fill = [&](const std::string& key, const std::string& value) {
          if (auto at = expected.find(key); at != std::string::npos) expected.replace(at, key.size(), value);
        };
        fill("{url}", urls[c.bundle]);
        fill("{path}", w.path(c.bundle));
        // One further than k, because start points at the line saying that the bundle is missing.
        const std::string& got = start[static_cast<long>(k) + 1];
        // The wording of a broken transfer comes from the network library and contains byte
        // counts, so just the text before the marker and one telling phrase are compared. The
        // address is filled in first, which makes the position right for both strings.
        if (auto cut = expected.find("{cut}"); cut != std::string::npos) {
          EXPECT_EQ(got.substr(0, cut), expected.substr(0, cut));
          EXPECT_NE(got.find("bytes remaining"), std::string::npos) << got;
        } else {
          EXPECT_EQ(got, expected);
        }
      }
      // Only the bundles that opened count.
      EXPECT_EQ(w.counterTexts(), (std::vector<std::string>(kCounter.begin(), kCounter.end() - 1)));
      EXPECT_FALSE(fs::exists(w.path(c.bundle)));
      EXPECT_EQ(leftoverPartFiles(dir.path()), std::vector<std::string>{});
      // The other three addresses are stored in spite of the failure, which keeps the next start
      // from downloading them again.
      for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(storedAddress(dir.path(), i), i == c.bundle ? "<absent>" : urls[i])
            << kBundleSet[i].fileName;
    }

    // Puts the real bundle back behind the same address; the address is unchanged, so it can't be
    // what triggers the new download.
    server.serveBundles(bundles);
    server.clearRequests();
    LoadingWorld next(dir.path());
    next.putAddresses(urls);
    next.open("Startup", startupScene());
    ASSERT_TRUE(next.runUntilScene("MainMenu"));
    // For bundle 2 this gives "CCMC". It is M and not S because the failed start left no file
    // behind, so no deletion is logged.
    std::string states = "CCCC";
    states[c.bundle] = 'M';
    EXPECT_EQ(next.lines(), downloadPathLines(next, urls, states));
    EXPECT_EQ(server.requests(), std::vector<std::string>{BundleServer::bundlePath(c.bundle)});
    EXPECT_EQ(storedAddress(dir.path(), c.bundle), urls[c.bundle]);
  }
}

TEST(BundleDownloaderLS, FirstStartWithoutItsBundlesSaysSoOnTheScreen) {
  TempDir dir;
  BundleServer server;
  server.serveBundles(gametest::packedBundles());
  // Indices 1 and 3 are the scene and vehicles bundles, the two that the message on the screen has
  // to name, in set order.
  for (size_t bundle : {size_t{1}, size_t{3}})
    server.route(BundleServer::bundlePath(bundle), {"", BundleServer::Answer::ServerError});
  LoadingWorld w(dir.path());
  w.putAddresses(serverUrls(server));
  w.open("Startup", startupScene());
  const std::string expected =
      "Some game content could not be downloaded (scene, vehicles). Please check your connection; the game "
      "tries again the next time it starts.";
  ASSERT_TRUE(
      w.runUntil([&] { return w.at<engine::Label>("Canvas/LoadingScreen/Percentage")->text == expected; }));
  // Gives the sequence time to go wrong after the message, by opening another scene or hiding the
  // line.
  w.runFrames(5);
  // The menu lives in the scene bundle, so the start-up screen is all the player has: it stays, with the
  // line.
  EXPECT_EQ(w->activeSceneName(), "Startup");
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen/Percentage"));
  // Bundles 0 and 2 open, and the counter numbers them 1 and 2: it tells how many opened, not
  // which.
  EXPECT_EQ(w.counterTexts(), (std::vector<std::string>{"Downloaded 1/4", "Downloaded 2/4"}));
}

// A downloaded bundle that cannot be written ends the sequence there: no menu, no opened bundle of it, no
// address stored, and the loading screen stays.
TEST(BundleDownloaderLS, ABundleThatCannotBeWrittenEndsTheSequence) {
  TempDir dir;
  BundleServer server;
  server.serveBundles(gametest::packedBundles());
  // The temporary file the write goes through cannot be made where a folder stands.
  std::filesystem::create_directories(dir.path() /
                                      (std::string(kBundleSet[game::kShadersBundle].fileName) + ".part"));
  LoadingWorld w(dir.path());
  w.putAddresses(serverUrls(server));
  w.open("Startup", startupScene());
  // Looks for part of an error line, so the test doesn't depend on how the rest of the message is
  // worded.
  ASSERT_TRUE(w.runUntil([&] {
    for (const auto& line : w.lines())
      if (line.starts_with("E ") && line.find("cannot write") != std::string::npos) return true;
    return false;
  }));
  w.runFrames(5);
  EXPECT_EQ(w->activeSceneName(), "Startup");
  EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen"));
  EXPECT_FALSE(std::filesystem::exists(w.path(game::kShadersBundle)));
  // The vehicles bundle, downloaded beside it, is neither put in place nor left half-way.
  EXPECT_FALSE(std::filesystem::exists(w.path(game::kVehiclesBundle)));
  EXPECT_FALSE(std::filesystem::exists(engine::Files::besidePath(w.path(game::kVehiclesBundle))));
  // The two bundles before the shaders had already been opened when the write failed.
  EXPECT_EQ(w.counterTexts(), (std::vector<std::string>{"Downloaded 1/4", "Downloaded 2/4"}));
  // Storage has no address even for the two that opened. Their files would count as stale at the
  // next start, as they do after the preferences are erased.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(storedAddress(dir.path(), i), "<absent>");
}

// Shows what a failed address read leads to: the bundles on disk are used if all four have a
// stored address, and otherwise the start-up screen stays. No download is tried in either case.
TEST(BundleDownloaderLS, AddressReadOutcomes) {
  enum class Disk { Empty, AllStored, OneAddressMissing };
  struct Case {
    const char* name;
    Disk disk;
    std::function<void(services::FakeTreeDatabase&)> answer;
    std::vector<std::string> lines;  // "" stands for the from-disk lines
    bool menuOpens;
  };
  auto failing = [](services::FakeTreeDatabase& db) {
    // The failure has to be set before releaseAll, which answers the waiting reads. One failing
    // read out of four is enough to fail the whole step.
    db.failPath("sceneBundleURL", "Permission denied");
    db.releaseAll();
  };
  const std::string failed = "E Failed to fetch URLs from the cloud: Permission denied";
  const Case cases[] = {
      {"one read fails, nothing on disk", Disk::Empty, failing, {failed}, false},
      {"a read is cancelled",
       Disk::Empty,
       [](services::FakeTreeDatabase& db) {
         // The check lets this be called when no read is waiting. One read is cancelled and the
         // rest are answered as usual; the error line then ends without a reason.
         if (db.pendingCount() > 0) db.cancelNext();
         db.releaseAll();
       },
       {"E Failed to fetch URLs from the cloud: "},
       false},
      {"read fails, every bundle on disk with its address", Disk::AllStored, failing, {failed, ""}, true},
      {"read fails, one address never stored", Disk::OneAddressMissing, failing, {failed}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BundleServer server;
    server.serveBundles(gametest::packedBundles());
    // Both states with files begin as a complete start; the one with a missing address is made
    // from it below.
    if (c.disk != Disk::Empty) firstStart(dir.path(), server);
    if (c.disk == Disk::OneAddressMissing) {
      // Deletes one stored address and flushes, so that the world opened afterwards finds the gap
      // on storage. All four files are still there, which shows that files alone aren't enough.
      LoadingWorld edit(dir.path());
      edit->prefs().deleteKey("shadersURL");
      edit->prefs().flush();
    }

    LoadingWorld w(dir.path());
    w.putAddresses(serverUrls(server));
    w.answer = c.answer;
    w.open("Startup", startupScene());
    if (c.menuOpens) {
      ASSERT_TRUE(w.runUntilScene("MainMenu"));
    } else {
      // Nothing marks the end of a sequence that stops early, so a fixed number of frames gives
      // the menu a chance to open wrongly.
      w.runFrames(30);
      EXPECT_EQ(w->activeSceneName(), "Startup");
      EXPECT_TRUE(w.activeAt("Canvas/LoadingScreen"));
    }
    std::vector<std::string> expected;
    for (auto& line : c.lines) {
      if (!line.empty()) {
        expected.push_back(line);
        continue;
      }
      // The empty marker grows into six lines, four bundles and two for the banner, placed after
      // the line about the failed read.
      auto disk = fromDiskLines();
      expected.insert(expected.end(), disk.begin(), disk.end());
    }
    EXPECT_EQ(w.lines(), expected);
    EXPECT_EQ(server.requests(), std::vector<std::string>{});
  }
}

// The component's settings can carry addresses too. They count where the database has no value,
// and the database wins where it has one.
TEST(BundleDownloaderLS, AbsentDatabaseKeyLeavesTheSettingsAddress) {
  TempDir dir;
  BundleServer server;
  server.serveBundles(gametest::packedBundles());
  auto urls = serverUrls(server);
  urls[1] = server.url("/setting/sceneBundle");
  server.route("/setting/sceneBundle", {gametest::packedBundles()[1]});

  LoadingWorld w(dir.path());
  w.putAddresses(urls);
  // Storing an empty Value removes the key, so the scene address given in the settings below is
  // the one left. The vehicles setting must be ignored, because its key is still in the database.
  w.db.put("sceneBundleURL", services::Value());
  w.open("Startup",
         startupScene({{"sceneBundleURL", urls[1]}, {"vehiclesBundleURL", "http://127.0.0.1:1/unused"}}));
  ASSERT_TRUE(w.runUntilScene("MainMenu"));
  EXPECT_EQ(w.lines(), downloadPathLines(w, urls, "MMMM"));
  EXPECT_EQ(storedAddress(dir.path(), 1), urls[1]);
}

TEST(BundleDownloaderLS, MissingBannerComponentDoesNotKeepThePlayerFromTheMenu) {
  TempDir dir;
  gametest::prepareDisk(dir.path(), gametest::packedBundles(), gametest::unusedUrls());
  LoadingWorld w(dir.path());
  w.putAddresses(gametest::unusedUrls());
  // A null setting leaves the component reference unset.
  w.open("Startup", startupScene({{"BannerAds", nullptr}}));
  ASSERT_TRUE(w.runUntilScene("MainMenu"));
  auto expected = fromDiskLines();
  expected.insert(expected.begin(), {"I URLs fetched successfully from the cloud.",
                                     "I All asset bundles are up to date. Loading bundles from disk."});
  // Cuts the two banner lines off the end, which turns eight lines into six before the error takes
  // their place.
  expected.resize(expected.size() - kBannerLines.size());
  expected.push_back("E The start-up screen has no banner component; no banner is shown.");
  EXPECT_EQ(w.lines(), expected);
}

TEST(BundleDownloaderLS, DownloadProgressIsShownWithTwoDecimalsFromTheFirstFrame) {
  TempDir dir;
  auto web = std::make_unique<services::FakeWebClient>();
  // Taken before the client is moved into the world; the world then owns it, and this reference is
  // how the test goes on steering it.
  services::FakeWebClient& fake = *web;
  const auto bundles = gametest::packedBundles();
  // Each bundle reports these three fractions, one per step of the client.
  const auto urls = gametest::scriptBundles(fake, bundles, [](size_t) {
    return std::vector<float>{0.125f, 0.5f, 0.999f};
  });
  LoadingWorld w(dir.path(), std::move(web));
  w.putAddresses(urls);
  w.open("Startup", startupScene());
  auto* bar = w.at<engine::Slider>("Canvas/LoadingScreen/DownloadBar");
  auto* text = w.at<engine::Label>("Canvas/LoadingScreen/Percentage");

  // The frame that runs the read's completion begins the downloads and shows the first one at once.
  w.step();
  // All four requests go out in this frame, although the bar follows the first download alone.
  ASSERT_EQ(fake.sentUrls(), std::vector<std::string>(urls.begin(), urls.end()));
  EXPECT_EQ(text->text, "Downloading Packages : 0.00%");
  EXPECT_EQ(bar->value(), 0.0f);
  // The last entry checks that 0.999 is shown as 99.90% and isn't rounded up to look finished.
  const std::pair<float, const char*> shown[] = {
      {0.125f, "Downloading Packages : 12.50%"},
      {0.5f, "Downloading Packages : 50.00%"},
      {0.999f, "Downloading Packages : 99.90%"},
  };
  for (auto& [fraction, label] : shown) {
    // The client moves first, so that the frame stepped after it finds the new fraction.
    fake.step();
    w.step();
    EXPECT_EQ(bar->value(), fraction);
    EXPECT_EQ(text->text, label);
  }
}

// The downloads run side by side, and the vehicles bundle here comes in first; it still waits for its turn:
// its file stays unwritten and its lines unlogged until the bundles before it are open, and the start reads
// as if they had come one after the other.
TEST(BundleDownloaderLS, ABundleThatArrivesBeforeItsTurnWaitsForIt) {
  TempDir dir;
  auto web = std::make_unique<services::FakeWebClient>();
  services::FakeWebClient& fake = *web;
  const auto bundles = gametest::packedBundles();
  // Without fractions, the vehicles bundle is complete at the client's first step; the others must
  // get through four reports of 0.5 first.
  const auto urls = gametest::scriptBundles(fake, bundles, [](size_t i) {
    return i == game::kVehiclesBundle ? std::vector<float>{} : std::vector<float>(4, 0.5f);
  });
  LoadingWorld w(dir.path(), std::move(web));
  w.putAddresses(urls);
  w.open("Startup", startupScene());
  w.step();
  // One download finishes in this step, which confirms that the vehicles bundle really came in
  // ahead of the rest.
  ASSERT_EQ(fake.step(), 1u);
  w.runFrames(3);
  EXPECT_FALSE(fs::exists(w.path(game::kVehiclesBundle)));
  // The first letter is left off so that both "Vehicles bundle" and "vehicles bundle" match.
  for (const auto& line : w.lines()) EXPECT_EQ(line.find("ehicles bundle"), std::string::npos) << line;

  ASSERT_TRUE(w.runUntil([&] {
    // The condition also drives the client, so the remaining downloads advance a step each time it
    // is checked.
    fake.step();
    return w->activeSceneName() == "MainMenu";
  }));
  EXPECT_EQ(w.lines(), downloadPathLines(w, urls, "MMMM"));
  EXPECT_EQ(w.counterTexts(), kCounter);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(testing_support::readFile(w.path(i)), bundles[i]);
  EXPECT_EQ(leftoverPartFiles(dir.path()), std::vector<std::string>{});
}

TEST(BundleDownloaderLS, SceneButtonWithoutSceneBundleOnlyRefuses) {
  TempDir dir;
  LoadingWorld w(dir.path());
  // Fails waiting reads until none is left. The disk is empty as well, so the component is left
  // without a scene bundle.
  w.answer = [](services::FakeTreeDatabase& db) {
    while (db.failNext("offline")) {
    }
  };
  w.open("Startup", startupScene());
  w.runFrames(3);
  // Removes the lines about the failed read, leaving the log to the button presses.
  w->log().clear();
  auto* loader = w.at<game::BundleDownloaderLS>("Loader");
  // 0 and 1 are ordinary indices, so their refusal comes from the missing bundle; -1 gets the same
  // line. The start-up screen stays open, where the map screen would go back to the menu.
  for (int index : {0, 1, -1}) loader->OnLoadSceneButtonPressed(index);
  w.runFrames(3);
  EXPECT_EQ(w.lines(), std::vector<std::string>(
                           3, "E Scene bundle not loaded or invalid scene index. Cannot load scene."));
  EXPECT_EQ(w->activeSceneName(), "Startup");
}

}  // namespace
