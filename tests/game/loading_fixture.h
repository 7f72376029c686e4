#pragma once
// Journeys through the loading screens: a headless world on a data directory with the real web client and
// bundle registry, a local HTTP server on 127.0.0.1 serving small packed bundles, and fakes for the database
// and the advertising service. A later start is a new world on the same data directory.
#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "engine/ui.h"
#include "game/content/bundle_set.h"
#include "game/game_fixture.h"
#include "services/ads/fake_ad_service.h"
#include "services/bundles/bundle_registry.h"
#include "services/bundles/bundle_writer.h"
#include "services/database/fake_tree_database.h"
#include "services/web/curl_web_client.h"
#include "services/web/fake_web_client.h"
#include "support/test_support.h"

namespace gametest {

constexpr float kFrame = 1.0f / 60.0f;

// The scene bundle's menu: a play button that opens "LoadingPanel".
inline const char* kMenuScene = R"({"format": 1, "objects": [
  {"name": "Menu", "components": [{"type": "LoadSceneByName"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Button",
      "onClick": [{"target": "Menu", "component": "LoadSceneByName", "method": "OpenScene"}]}]}]}]})";

// A loading screen scene: `type` is the loading screen's class, `settings` its extra fields.
inline std::string loadingScene(const std::string& type, const nlohmann::json& settings) {
  nlohmann::json loader = {{"type", type},
                           {"loadSceneButtons", {"Canvas/Play"}},
                           {"loadingScreen", "Canvas/LoadingScreen"},
                           {"loadingBar", "Canvas/LoadingScreen/LoadingBar"},
                           {"downloadBar", "Canvas/LoadingScreen/DownloadBar"},
                           {"loadingText", "Canvas/LoadingScreen/LoadingText"},
                           {"downloadPercentageText", "Canvas/LoadingScreen/Percentage"}};
  if (type == "BundleDownloaderLS") {
    loader["downloadProgressText"] = "Canvas/LoadingScreen/Counter";
    loader["BannerAds"] = "Banner";
  }
  loader.update(settings);
  auto label = [](const char* name, bool active) {
    return nlohmann::json{{"name", name}, {"active", active}, {"components", {{{"type", "Label"}}}}};
  };
  auto slider = [](const char* name, bool active) {
    return nlohmann::json{{"name", name}, {"active", active}, {"components", {{{"type", "Slider"}}}}};
  };
  nlohmann::json scene = {
      {"format", 1},
      {"objects",
       {{{"name", "Loader"}, {"components", {loader}}},
        {{"name", "Ads"}, {"components", {{{"type", "AdsInitializer"}}}}},
        {{"name", "Banner"}, {"components", {{{"type", "BannerAds"}}}}},
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Play"}, {"components", {{{"type", "Button"}}}}},
           {{"name", "LoadingScreen"},
            {"active", false},
            {"children",
             {slider("DownloadBar", false), label("Percentage", false), label("Counter", false),
              label("LoadingText", true), slider("LoadingBar", true)}}}}}}}}};
  return scene.dump();
}

inline std::string mapScene(const std::string& name) {
  return nlohmann::json{{"format", 1}, {"objects", {{{"name", "Map " + name}}}}}.dump();
}

// The map loading screen with the three maps the menu offers.
inline std::string loadingPanelScene() {
  return loadingScene("BundleDownloaderLS1",
                      {{"sceneNames", {"Scene_Day", "Scene_Cloudy", "demo_city_night"}}});
}

// Small real bundles, by bundle-set order; `tag` makes a different version of the same bundles.
inline std::array<std::string, 4> packedBundles(const std::string& tag = "1") {
  const services::BundleEntries entries[4] = {
      {{"sprites/Logo.sprite", R"({"format": 1, "color": [1, 1, 1], "label": "CD )" + tag + R"("})"}},
      {{"scenes/MainMenu.scene", kMenuScene},
       {"scenes/LoadingPanel.scene", loadingPanelScene()},
       {"scenes/Scene_Day.scene", mapScene("Scene_Day")},
       {"scenes/Scene_Cloudy.scene", mapScene("Scene_Cloudy")},
       {"scenes/demo_city_night.scene", mapScene("demo_city_night")},
       {"scenes/MainMap.scene", mapScene("MainMap")},
       {"notes/version.txt", tag}},
      {{"shaders/Car.shader", R"({"format": 1, "model": "lit", "mainColor": "_Color"})"},
       {"notes/version.txt", tag}},
      {{"materials/Paint.material", R"({"format": 1, "shader": "Car", "color": [0.8, 0.1, 0.1]})"},
       {"notes/version.txt", tag}},
  };
  const services::BundleKind kinds[4] = {services::BundleKind::Builtin, services::BundleKind::Scene,
                                         services::BundleKind::Shaders, services::BundleKind::Vehicles};
  std::array<std::string, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = services::encodeBundle(kinds[i], entries[i]).bytes;
  return out;
}

// The four bundles scripted on a fake web client under "https://content.test/<file name>", each reporting
// `steps(i)` before it completes; returns their addresses.
inline std::array<std::string, 4> scriptBundles(services::FakeWebClient& fake,
                                                const std::array<std::string, 4>& bundles,
                                                const std::function<std::vector<float>(size_t)>& steps) {
  std::array<std::string, 4> urls;
  for (size_t i = 0; i < 4; ++i) {
    urls[i] = std::string("https://content.test/") + game::kBundleSet[i].fileName;
    fake.respond(urls[i], {.bytes = std::vector<uint8_t>(bundles[i].begin(), bundles[i].end()),
                           .progressSteps = steps(i)});
  }
  return urls;
}

// Leaves the four bundles on disk as a finished start would: the files and their stored addresses, flushed.
inline void prepareDisk(const std::filesystem::path& dir, const std::array<std::string, 4>& bundles,
                        const std::array<std::string, 4>& urls) {
  engine::Log log;
  engine::Prefs prefs(log, dir / "prefs");
  prefs.load();
  for (size_t i = 0; i < 4; ++i) {
    testing_support::writeFile(dir / game::kBundleSet[i].fileName, bundles[i]);
    prefs.setString(game::kBundleSet[i].storedAddressKey, urls[i]);
  }
  prefs.flush();
}

// Addresses that are never fetched, for starts that find everything current.
inline std::array<std::string, 4> unusedUrls() {
  std::array<std::string, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = std::string("http://127.0.0.1:1/") + game::kBundleSet[i].fileName;
  return out;
}

// Serves bodies by path on a free port of 127.0.0.1 and notes every path asked for.
class BundleServer {
 public:
  enum class Answer { Body, ServerError, CutShort };
  struct Route {
    std::string body;
    Answer answer = Answer::Body;
  };

  BundleServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    // Small answers would otherwise wait out the client's delayed acknowledgement.
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BundleServer() {
    server_.stop();
    thread_.join();
  }

  void route(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
  }
  // The four bundles under "/<dir>/<file name>".
  void serveBundles(const std::array<std::string, 4>& bundles, const std::string& dir = "b") {
    for (size_t i = 0; i < 4; ++i) route(bundlePath(i, dir), {bundles[i]});
  }
  static std::string bundlePath(size_t i, const std::string& dir = "b") {
    return "/" + dir + "/" + game::kBundleSet[i].fileName;
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string bundleUrl(size_t i, const std::string& dir = "b") const { return url(bundlePath(i, dir)); }

  // The paths asked for, in path order: the downloads run side by side, so the order they come in is not
  // fixed. The set's file names sort in the set's order.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> sorted = requests_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  void clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
  }

 private:
  void serve(const httplib::Request& req, httplib::Response& res) {
    Route r;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(req.path);
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
        return;
      }
      r = it->second;
    }
    switch (r.answer) {
      case Answer::Body:
        res.set_content(r.body, "application/octet-stream");
        break;
      case Answer::ServerError:
        res.status = 500;
        break;
      case Answer::CutShort:
        // Announces the whole body, sends half of it and hangs up.
        res.set_content_provider(r.body.size(), "application/octet-stream",
                                 [body = r.body](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset == 0) sink.write(body.data(), body.size() / 2);
                                   return false;
                                 });
        break;
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
};

// One run of the game on a data directory.
class LoadingWorld {
  // First, so that the fakes below go before the world whose queue their completions post to.
  std::filesystem::path dataDir_;
  GameWorld game_;

 public:
  explicit LoadingWorld(const std::filesystem::path& dataDir,
                        std::unique_ptr<services::WebClient> web = nullptr)
      : dataDir_(dataDir),
        game_(config(dataDir)),
        web_(web ? std::move(web) : std::make_unique<services::CurlWebClient>()),
        bundles_(std::make_unique<services::BundleRegistry>(game_->log())) {
    engine::World& w = *game_;
    bundles_->setOnOpened(
        [&w](std::shared_ptr<const engine::AssetSource> b) { w.assets().addSource(std::move(b)); });
    bundles_->setOnClosed(
        [&w](const std::shared_ptr<const engine::AssetSource>& b) { w.assets().removeSource(b.get()); });
    w.provide<services::WebClient>(web_.get());
    w.provide<services::BundleRegistry>(bundles_.get());
    w.provide<services::TreeDatabase>(&db);
    w.provide<services::AdService>(&ads);
    mainThread_ = std::this_thread::get_id();
    w.log().addSink([this](const engine::LogLine&) {
      // Registry lines come from its own thread; the labels belong to the main thread.
      if (std::this_thread::get_id() == mainThread_) watchCounter();
    });
  }
  ~LoadingWorld() { game_->shutdown(); }
  LoadingWorld(const LoadingWorld&) = delete;
  LoadingWorld& operator=(const LoadingWorld&) = delete;

  engine::World& world() { return *game_; }
  engine::World* operator->() { return game_.world.get(); }
  GameWorld& game() { return game_; }

  std::string path(size_t bundle) const { return (dataDir_ / game::kBundleSet[bundle].fileName).string(); }

  // Puts the database's four bundle addresses.
  void putAddresses(const std::array<std::string, 4>& urls) {
    for (size_t i = 0; i < 4; ++i) db.put(game::kBundleSet[i].databaseKey, urls[i]);
  }

  // Opens a scene from the test content and plays until its behaviours have started: the swap ends the first
  // frame, the start pass comes in the second. The database is not answered yet.
  void open(const std::string& name, const std::string& json) {
    game_.content->put("scenes/" + name + ".scene", json);
    game_->loadScene(name);
    game_->step(kFrame);
    watchCounterObject();
    game_->step(kFrame);
  }

  // Plays frames, answering the database as `answer` says (everything asked so far by default), until done()
  // holds or the deadline passes; false on the deadline.
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  bool runUntilScene(const std::string& name) {
    return runUntil([&] { return game_->activeSceneName() == name; });
  }
  void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }
  void step() {
    answer(db);
    game_->step(kFrame);
    watchCounter();
  }

  // Every log line as "I text", "W text" or "E text", in order.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (auto& l : game_.world->log().lines())
      out.push_back(std::string(l.level == engine::LogLevel::Info      ? "I "
                                : l.level == engine::LogLevel::Warning ? "W "
                                                                       : "E ") +
                    l.text);
    return out;
  }
  // Each text the bundle counter showed, in order.
  const std::vector<std::string>& counterTexts() const { return counterTexts_; }

  template <class T>
  T* at(const std::string& path) {
    auto* o = game_->findByPath(path);
    return o ? o->component<T>() : nullptr;
  }
  bool activeAt(const std::string& path) {
    auto* o = game_->findByPath(path);
    return o && o->activeInHierarchy();
  }

  services::FakeTreeDatabase db;
  services::FakeAdService ads;
  std::function<void(services::FakeTreeDatabase&)> answer = [](services::FakeTreeDatabase& d) {
    d.releaseAll();
  };

 private:
  static engine::WorldConfig config(const std::filesystem::path& dataDir) {
    engine::WorldConfig cfg;
    cfg.dataDir = dataDir.string();
    cfg.prefsFile = (dataDir / "prefs").string();
    return cfg;
  }
  void watchCounterObject() {
    if (auto* o = game_->findByPath("Canvas/LoadingScreen/Counter")) counter_ = o->component<engine::Label>();
    if (counter_) lastCounter_ = counter_->text;
  }
  void watchCounter() {
    if (!counter_ || counter_->text == lastCounter_) return;
    lastCounter_ = counter_->text;
    counterTexts_.push_back(lastCounter_);
  }

  std::unique_ptr<services::WebClient> web_;
  std::unique_ptr<services::BundleRegistry> bundles_;
  std::thread::id mainThread_;
  engine::Ref<engine::Label> counter_;
  std::string lastCounter_;
  std::vector<std::string> counterTexts_;
};

}  // namespace gametest
