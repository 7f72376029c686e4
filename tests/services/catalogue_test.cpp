/*
 * Runs the remote content catalogue against a small HTTP server in the same process, checking what
 * is downloaded, cached, refused and opened. Published makes two matching sets of bundles and
 * catalogue documents, ContentServer hands them out or fails on request, and CatalogueRun is one
 * start of the program on a given cache folder. A typical test serves a version, calls check() to
 * bring in the catalogues, then download() for a key, and compares the server's list of requests,
 * the cache and the log. Later starts reuse the folder, which shows what survives between runs.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/engine_classes.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "services/bundles/bundle_writer.h"
#include "services/catalogue/catalogue_document.h"
#include "services/catalogue/remote_content_catalogue.h"
#include "services/web/curl_web_client.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using services::CatalogueDocument;
using services::CatalogueStatus;
using services::RemoteContentCatalogue;

// Serves bodies by path on 127.0.0.1, or misbehaves on request, and notes every path asked for.
class ContentServer {
 public:
  // CutShort sends half the body and ends the reply; Stall sends half and then goes quiet. Both
  // announce the full length first, so the client can tell that bytes are lacking.
  enum class Answer { Body, CutShort, Stall };
  // Binding comes before the thread starts, so the port is known without sharing it between
  // threads. The constructor returns only once the server runs, so requests can be made at once
  // and the destructor stops a server that has really started.
  ContentServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stop() makes the listening call return. Without it the join would wait forever, and destroying
  // a thread that is still joinable ends the program.
  ~ContentServer() {
    server_.stop();
    thread_.join();
  }
  // Replaces what the path had before, its way of answering included. Serving a good set again
  // therefore undoes an earlier fault.
  void route(const std::string& path, std::string body, Answer answer = Answer::Body) {
    std::lock_guard lock(mutex_);
    routes_[path] = {std::move(body), answer};
  }
  void drop(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_.erase(path);
  }
  // The path must begin with a slash, as none is added after the port.
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Hands over the list and empties it, so each call shows only the requests made since the last
  // one.
  std::vector<std::string> takeRequests() {
    std::lock_guard lock(mutex_);
    return std::exchange(requests_, {});
  }

 private:
  void serve(const httplib::Request& req, httplib::Response& res) {
    std::pair<std::string, Answer> r;
    {
      std::lock_guard lock(mutex_);
      // Noted before the lookup, so requests that end in a 404 are listed as well.
      requests_.push_back(req.path);
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
        return;
      }
      // The route is copied so that the lock can be dropped before the reply is made. A slow
      // answer then does not block other requests or the test's own calls.
      r = it->second;
    }
    if (r.second == Answer::Body) {
      res.set_content(r.first, "application/octet-stream");
    } else {
      const bool stall = r.second == Answer::Stall;
      // The provider is called after serve() has returned, so it keeps its own copy of the body.
      // Returning false ends the reply before the announced length is reached.
      res.set_content_provider(r.first.size(), "application/octet-stream",
                               [body = r.first, stall](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) sink.write(body.data(), body.size() / 2);
                                 // Sends nothing more for longer than the client waits.
                                 if (stall) std::this_thread::sleep_for(2500ms);
                                 return false;
                               });
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards routes_ and requests_, which the test changes and reads while the server's threads are
  // answering.
  std::mutex mutex_;
  std::map<std::string, std::pair<std::string, Answer>> routes_;
  std::vector<std::string> requests_;
};

std::string packed(services::BundleKind kind, const services::BundleEntries& entries) {
  return services::encodeBundle(kind, entries).bytes;
}

// Two small catalogues as the content build lays them out: the map's scene bundle depends on the built-in
// data, and the shaders sit under their own load path.
struct Published {
  std::map<std::string, std::string> files;  // path on the server -> body
  CatalogueDocument assets, shaders;

  // The version goes into the built-in data and the scene, so those bundles change with it:
  // version "1" names the object "Map 1". The shader bundle is the same in each version, and only
  // its catalogue document moves on.
  explicit Published(const std::string& version) {
    const std::string builtin = packed(services::BundleKind::Builtin, {{"notes/version.txt", version}});
    const std::string scene = packed(
        services::BundleKind::Scene,
        {{"scenes/MainMap.scene", R"({"format": 1, "objects": [{"name": "Map )" + version + R"("}]})"}});
    const std::string shader =
        packed(services::BundleKind::Shaders, {{"shaders/Car.shader", R"({"format": 1, "model": "lit"})"}});
    assets.name = "SceneAssets";
    assets.version = version;
    add(assets, "/assets/", "builtInDataBundle", builtin, {});
    add(assets, "/assets/", "sceneBundle", scene, {"builtInDataBundle"});
    assets.keys["MainMap"] = {"sceneBundle", "MainMap"};
    shaders.name = "Shaders";
    shaders.version = version;
    add(shaders, "/shaders/", "shadersBundlePath", shader, {});
    shaders.keys["ShaderBundle"] = {"shadersBundlePath", ""};
    writeDocuments();
  }
  void add(CatalogueDocument& doc, const std::string& dir, const std::string& file, const std::string& bytes,
           std::vector<std::string> deps) {
    // Size and digest are taken from the very bytes that are served, so a set is consistent until
    // a test breaks it. The folder passed in has to end with a slash, since it is joined to the
    // file name as it is.
    doc.bundles[file] = {file, bytes.size(), services::sha256Hex(bytes), std::move(deps)};
    files[dir + file] = bytes;
  }
  // Turns the two documents into the text that is served. It has to be called again after a change
  // to assets or shaders, or the server would still give out the earlier text.
  void writeDocuments() {
    files["/assets/catalogue.json"] = assets.toJson();
    files["/shaders/catalogue.json"] = shaders.toJson();
  }
  void serve(ContentServer& server) const {
    for (auto& [path, body] : files) server.route(path, body);
  }
};

struct Lines {
  engine::Log log;
  std::vector<std::string> errors() const { return log.texts(engine::LogLevel::Error); }
};

// One run of the catalogue on a cache folder; a later start is a new one on the same folder.
struct CatalogueRun {
  Lines lines;
  engine::MainThreadQueue queue;
  services::CurlWebClient web;
  services::BundleRegistry bundles{lines.log};
  // Declared last because it is given the queue, web client, registry and log above. Members are
  // destroyed in reverse order, so the catalogue goes first, while the things it uses still exist.
  RemoteContentCatalogue catalogue;

  CatalogueRun(const fs::path& cache, const ContentServer& server, long stallSeconds = 60)
      : web(services::CurlWebClient::Settings{.stallTimeoutSeconds = stallSeconds}),
        catalogue(queue, web, bundles, lines.log, {.cacheDir = cache.string()}) {
    // One load path ends without a slash and the other with one. The requests the tests expect
    // have a single slash in both, so the catalogue has to accept either form.
    catalogue.setProperty("RemoteAssetsLoadPath", server.url("/assets"));
    catalogue.setProperty("RemoteShadersLoadPath", server.url("/shaders/"));
  }
};

// Waits without running the main thread queue, so the operations given to it have to finish on
// their own. The result is returned for the caller to assert on, since a fatal assertion cannot be
// used in a function with a return value.
bool waitDone(const engine::AsyncOperation& op) {
  auto end = std::chrono::steady_clock::now() + 20s;
  while (!op.isDone()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Runs one check and returns the names of the catalogues that were updated. The list is copied
// before release(), which has to drop the operation's result. When there was no result a marker
// entry is returned, so it cannot be mistaken for a check that found nothing new.
std::vector<std::string> check(CatalogueRun& run, CatalogueStatus expected) {
  auto op = run.catalogue.checkForUpdates();
  EXPECT_TRUE(waitDone(*op));
  EXPECT_EQ(op->status(), expected) << op->error();
  auto list = op->result();
  op->release();
  EXPECT_EQ(op->result(), std::nullopt);
  return list.value_or(std::vector<std::string>{"<none>"});
}

CatalogueStatus download(CatalogueRun& run, const std::string& key) {
  auto op = run.catalogue.downloadDependencies(key);
  EXPECT_TRUE(waitDone(*op));
  return op->status();
}

TEST(RemoteContentCatalogue, DownloadsAKeysBundlesOnceAndServesThemFromTheCacheLater) {
  testing_support::TempDir cache;
  ContentServer server;
  Published v1("1");
  v1.serve(server);
  {
    CatalogueRun run(cache.path(), server);
    EXPECT_EQ(check(run, CatalogueStatus::Succeeded), (std::vector<std::string>{"SceneAssets", "Shaders"}));
    auto op = run.catalogue.downloadDependencies("MainMap");
    bool completed = false;
    // Compares addresses to be sure that the callback is given this very operation.
    op->onCompleted([&](services::CatalogueOperation& done) { completed = &done == op.get(); });
    ASSERT_TRUE(waitDone(*op));
    EXPECT_EQ(op->status(), CatalogueStatus::Succeeded);
    EXPECT_EQ(op->percentComplete(), 1.0f);
    // The callback is not run by the thread that did the download. It waits in the queue until the
    // owner of the main thread takes it, which the test does here by hand.
    for (auto& fn : run.queue.take()) fn();
    EXPECT_TRUE(completed) << "the completion call was not handed to the main thread";
    // The two documents in turn, then the map's bundles, which are fetched side by side.
    auto requests = server.takeRequests();
    ASSERT_EQ(requests.size(), 4u);
    // The first two requests have a fixed order and stay in place. The two bundles may arrive in
    // either order, so only they are sorted.
    std::sort(requests.begin() + 2, requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"/assets/catalogue.json", "/shaders/catalogue.json",
                                                  "/assets/builtInDataBundle", "/assets/sceneBundle"}));
    for (const char* file : {"builtInDataBundle", "sceneBundle"}) {
      const auto& b = v1.assets.bundles.at(file);
      // Cached files are found by the digest in the catalogue and not by name, and must equal the
      // served bytes exactly.
      EXPECT_EQ(testing_support::readFile(run.catalogue.contentPath(b.sha256)),
                v1.files.at(std::string("/assets/") + file));
    }
    EXPECT_EQ(run.lines.errors(), std::vector<std::string>{});
  }
  // A later start: the same versions are no update, and the key's content is in the cache already.
  CatalogueRun later(cache.path(), server);
  EXPECT_EQ(check(later, CatalogueStatus::Succeeded), std::vector<std::string>{});
  EXPECT_EQ(download(later, "MainMap"), CatalogueStatus::Succeeded);
  // The first run's requests were taken already, so this list belongs to the later start alone. It
  // holds the two documents and no bundle, which shows that the content came from the cache.
  EXPECT_EQ(server.takeRequests(),
            (std::vector<std::string>{"/assets/catalogue.json", "/shaders/catalogue.json"}));
  // An unknown key fails with one error line that names it.
  EXPECT_EQ(download(later, "Nowhere"), CatalogueStatus::Failed);
  EXPECT_EQ(later.lines.errors(),
            std::vector<std::string>{
                "Cannot download the content of Nowhere: No catalogue holds the key 'Nowhere'"});
}

// Each case starts from a cached version 1, offers a version 2 whose assets document is broken in
// one way, and then mends it. The broken document may neither replace the cached one nor hold back
// the other catalogue.
TEST(RemoteContentCatalogue, BrokenCatalogueIsRefusedKeepsTheCachedOneAndTheNextGoodCheckRepairs) {
  Published v2("2");
  std::string cycle;
  {
    // Works on a copy so that v2 itself stays good. The scene already depends on the built-in
    // data, so adding the opposite dependency closes the circle.
    CatalogueDocument d = v2.assets;
    d.bundles["builtInDataBundle"].dependencies = {"sceneBundle"};
    cycle = d.toJson();
  }
  const std::string good = v2.files.at("/assets/catalogue.json");
  struct Case {
    const char* name;
    std::function<void(ContentServer&)> serve;
    std::string reason;  // a part of the error line
  };
  const Case cases[] = {
      {"bad JSON", [&](ContentServer& s) { s.route("/assets/catalogue.json", "{\"format\": 1, \"name\": "); },
       "not valid JSON"},
      {"unknown key",
       [&](ContentServer& s) {
         auto j = nlohmann::json::parse(good);
         j["mirrors"] = nlohmann::json::array();
         s.route("/assets/catalogue.json", j.dump());
       },
       "unknown key 'mirrors'"},
      {"dependency cycle", [&](ContentServer& s) { s.route("/assets/catalogue.json", cycle); },
       "dependency cycle builtInDataBundle -> sceneBundle -> builtInDataBundle"},
      {"truncated body",
       [&](ContentServer& s) { s.route("/assets/catalogue.json", good, ContentServer::Answer::CutShort); },
       "Failed to download"},
      {"404", [&](ContentServer& s) { s.drop("/assets/catalogue.json"); }, "404 Not Found"},
      {"stalled server",
       [&](ContentServer& s) { s.route("/assets/catalogue.json", good, ContentServer::Answer::Stall); },
       "Failed to download"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir cache;
    ContentServer server;
    Published("1").serve(server);
    {
      CatalogueRun first(cache.path(), server);
      check(first, CatalogueStatus::Succeeded);
    }
    // The good version 2 goes out first and the fault is laid over it. The other way round, the
    // fault would be overwritten.
    v2.serve(server);
    c.serve(server);
    {
      // A limit of 1 second is shorter than the 2.5 seconds for which the stalled answer keeps
      // quiet, so that case fails by the client's own timeout.
      CatalogueRun run(cache.path(), server, 1);
      check(run, CatalogueStatus::Failed);
      auto errors = run.lines.errors();
      ASSERT_EQ(errors.size(), 1u);
      // rfind() from position 0 finds the text only at the very start, so this is a test of the
      // prefix.
      EXPECT_EQ(errors[0].rfind("Catalogue check failed for RemoteAssetsLoadPath: ", 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
      EXPECT_EQ(run.catalogue.currentVersion("RemoteAssetsLoadPath"), "1");
      // The other load path was fine and is current.
      EXPECT_EQ(run.catalogue.currentVersion("RemoteShadersLoadPath"), "2");
    }
    // Puts back the document and its normal way of answering, and also the route that the 404 case
    // dropped.
    v2.serve(server);
    CatalogueRun repaired(cache.path(), server);
    // Only the assets count as an update now. The shaders had reached version 2 in the failed run,
    // and that was kept in the cache.
    EXPECT_EQ(check(repaired, CatalogueStatus::Succeeded), std::vector<std::string>{"SceneAssets"});
    EXPECT_EQ(repaired.catalogue.currentVersion("RemoteAssetsLoadPath"), "2");
    EXPECT_EQ(download(repaired, "MainMap"), CatalogueStatus::Succeeded);
  }
}

// The catalogue is sound here and only the scene bundle is served wrongly, so the check succeeds
// and the fault appears at the download. Nothing may stay in the cache under the listed digest, or
// the next run would take it for good content.
TEST(RemoteContentCatalogue, BundleThatDoesNotMatchTheCatalogueIsNotCachedAndIsFetchedAgainNextTime) {
  struct Case {
    const char* name;
    std::function<void(ContentServer&, const Published&)> serve;
    std::string reason;
  };
  const Case cases[] = {
      {"digest mismatch",
       [](ContentServer& s, const Published& p) {
         std::string bytes = p.files.at("/assets/sceneBundle");
         // Changes one bit and keeps the length, so the size agrees with the catalogue and only
         // the digest can show the fault. The next case cuts off the first 10 bytes, which the
         // size check reports.
         bytes[bytes.size() / 2] ^= 0x20;
         s.route("/assets/sceneBundle", bytes);
       },
       "/assets/sceneBundle: does not match its SHA-256 in the catalogue"},
      {"fewer bytes than listed",
       [](ContentServer& s, const Published& p) {
         s.route("/assets/sceneBundle", p.files.at("/assets/sceneBundle").substr(10));
       },
       "bytes, the catalogue says"},
      {"404", [](ContentServer& s, const Published&) { s.drop("/assets/sceneBundle"); }, "404 Not Found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir cache;
    ContentServer server;
    Published v1("1");
    v1.serve(server);
    c.serve(server, v1);
    const std::string scenePath = cache.str() + "/content/" + v1.assets.bundles.at("sceneBundle").sha256;
    {
      CatalogueRun run(cache.path(), server);
      check(run, CatalogueStatus::Succeeded);
      EXPECT_EQ(download(run, "MainMap"), CatalogueStatus::Failed);
      auto errors = run.lines.errors();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].rfind("Cannot download the content of MainMap: ", 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
      EXPECT_FALSE(fs::exists(scenePath));
    }
    v1.serve(server);
    CatalogueRun next(cache.path(), server);
    // The catalogue of version 1 was cached in the failed run, so it is no update, yet the
    // download that follows still has to fetch the scene that is not in the cache.
    EXPECT_EQ(check(next, CatalogueStatus::Succeeded), std::vector<std::string>{});
    EXPECT_EQ(download(next, "MainMap"), CatalogueStatus::Succeeded);
    EXPECT_EQ(testing_support::readFile(scenePath), v1.files.at("/assets/sceneBundle"));
  }
}

// Lets a key in one catalogue depend on a key in the other. Such links can be followed only when
// both catalogues are known, so even the circular case passes the check and is refused at the
// download.
TEST(RemoteContentCatalogue, KeysThatNeedOtherKeysAcrossCataloguesAreFollowedAndCyclesRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> mapNeeds, shadersNeed;
    CatalogueStatus status;
    std::string error;  // the download's error line, when it fails
  };
  const Case cases[] = {
      {"map needs the shaders", {"ShaderBundle"}, {}, CatalogueStatus::Succeeded, ""},
      {"cycle through both catalogues",
       {"ShaderBundle"},
       {"MainMap"},
       CatalogueStatus::Failed,
       "Cannot download the content of MainMap: dependency cycle MainMap -> ShaderBundle -> MainMap"},
      {"needs a key no catalogue holds",
       {"Nope"},
       {},
       CatalogueStatus::Failed,
       "Cannot download the content of MainMap: No catalogue holds the key 'Nope'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir cache;
    ContentServer server;
    Published p("1");
    p.assets.keys["MainMap"].dependencies = c.mapNeeds;
    p.shaders.keys["ShaderBundle"].dependencies = c.shadersNeed;
    // The constructor has already turned the documents into text, so the changed dependencies
    // reach the server only through this call.
    p.writeDocuments();
    p.serve(server);
    CatalogueRun run(cache.path(), server);
    check(run, CatalogueStatus::Succeeded);
    // Drops the two document requests of the check, so the list taken below holds what the
    // download asked for.
    server.takeRequests();
    EXPECT_EQ(download(run, "MainMap"), c.status);
    auto requests = server.takeRequests();
    if (c.error.empty()) {
      std::sort(requests.begin(), requests.end());
      EXPECT_EQ(requests, (std::vector<std::string>{"/assets/builtInDataBundle", "/assets/sceneBundle",
                                                    "/shaders/shadersBundlePath"}));
      EXPECT_EQ(run.lines.errors(), std::vector<std::string>{});
    } else {
      // No request at all: the whole chain of keys is resolved before the first bundle is fetched,
      // so a key that cannot be completed costs no download.
      EXPECT_EQ(requests, std::vector<std::string>{});
      EXPECT_EQ(run.lines.errors(), std::vector<std::string>{c.error});
    }
  }
}

TEST(RemoteContentCatalogue, OpensTheSceneOfAKeyAndClosesItsBundlesOnceTheSceneIsGone) {
  testing_support::TempDir cache;
  ContentServer server;
  Published v1("1");
  v1.serve(server);
  engine::ClassRegistry classes;
  engine::registerEngineClasses(classes);
  engine::World world(classes);
  auto other = std::make_shared<engine::MemorySource>("test");
  // A second scene that is in no bundle, so the world has somewhere to go when the map is left.
  other->put("scenes/Elsewhere.scene", R"({"format": 1, "objects": []})");
  world.assets().addSource(other);
  services::CurlWebClient web;
  services::BundleRegistry bundles(world.log());
  // Adds each opened bundle to the world's assets, where its scene can be found, and the closed
  // hook takes it out again. The hooks refer to the world, which is declared before the registry
  // and so outlives it.
  bundles.setOnOpened(
      [&](std::shared_ptr<const engine::AssetSource> b) { world.assets().addSource(std::move(b)); });
  bundles.setOnClosed(
      [&](const std::shared_ptr<const engine::AssetSource>& b) { world.assets().removeSource(b.get()); });
  {
    RemoteContentCatalogue catalogue(world.mainThread(), web, bundles, world.log(),
                                     {.cacheDir = cache.str()});
    catalogue.setProperty("RemoteAssetsLoadPath", server.url("/assets"));
    catalogue.setProperty("RemoteShadersLoadPath", server.url("/shaders"));
    // Not checked in this run: the key is unknown until a check brings its catalogue.
    auto none = catalogue.loadScene(world, "MainMap", true);
    ASSERT_TRUE(waitDone(*none));
    EXPECT_EQ(none->status(), CatalogueStatus::Failed);

    auto checking = catalogue.checkForUpdates();
    ASSERT_TRUE(waitDone(*checking));
    auto op = catalogue.loadScene(world, "MainMap", true);
    auto end = std::chrono::steady_clock::now() + 20s;
    // The scene becomes active while the world is being stepped, so this waits by stepping and not
    // with waitDone(). The time limit ends the loop if the scene never arrives, and the assertion
    // after it reports that.
    while (world.activeSceneName() != "MainMap" && std::chrono::steady_clock::now() < end) {
      world.step(1.0f / 60);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(world.activeSceneName(), "MainMap");
    // One more step gives the operation time to settle after the scene has become active.
    world.step(1.0f / 60);
    EXPECT_EQ(op->status(), CatalogueStatus::Succeeded);
    EXPECT_NE(world.findActive("Map 1"), nullptr);
    // The scene's bundle and the built-in data it depends on are both open, although only the one
    // key was asked for.
    EXPECT_EQ(bundles.openBundles().size(), 2u);

    world.loadScene("Elsewhere");
    // Nobody closes the bundles by hand. Leaving the scene has to release both within these 3
    // frames, while the catalogue still exists.
    world.stepFrames(3, 1.0f / 60);
    EXPECT_EQ(bundles.openBundles().size(), 0u);
  }
  // The catalogue was given the world's queue and log, so its block ends before the world is shut
  // down.
  world.shutdown();
}

}  // namespace
