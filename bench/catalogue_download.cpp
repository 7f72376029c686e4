// The remote content catalogue's update check plus the download of one map's dependencies over loopback,
// beside curl fetching the same files (the two catalogue documents and the four bundle files) from the same
// server in the same run. The catalogue starts on an empty cache each time, so every file is fetched,
// checked against its size and digest and written under its digest. curl runs once per iteration for all
// six files.
//
// Two content sets: the build's own bundles (a few kilobytes) and the same bundles with an incompressible
// payload of 4 MB each, where the transfer, the digests and the writing weigh most.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/catalogue_build.h"
#include "content/content_build.h"
#include "game/content/content_host.h"
#include "services/bundles/bundle.h"
#include "services/bundles/bundle_registry.h"
#include "services/bundles/bundle_writer.h"
#include "services/catalogue/remote_content_catalogue.h"
#include "services/web/curl_web_client.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kFiles[] = {"builtInDataBundle", "sceneBundle", "shadersBundlePath", "vehiclesBundlePath"};
const char* kSets[2] = {"small", "large"};

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The temporary folder, both content sets laid out as the content host serves them, and the local server.
class Stage {
 public:
  Stage() : root_(fs::temp_directory_path() / ("citydrive-bench-catalogue-" + std::to_string(::getpid()))) {
    std::vector<std::string> errors;
    const fs::path small = root_ / "small";
    fs::create_directories(small);
    if (!content::buildContent({std::string(CITYDRIVE_SOURCE_DIR) + "/content", small.string()}, errors) ||
        !content::writeCatalogue(small.string(), errors)) {
      for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      std::abort();
    }
    const fs::path large = root_ / "large";
    fs::create_directories(large);
    std::mt19937 random(7);
    for (const char* file : kFiles) writeAll(large / file, withPayload(readAll(small / file), random));
    if (!content::writeCatalogue(large.string(), errors)) std::abort();
    for (const char* set : kSets)
      server_.set_mount_point(std::string("/") + set, (root_ / set / "content").string());
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Stage() {
    server_.stop();
    thread_.join();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::string entryUrl(const std::string& set, const char* entry) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + set + "/" + entry;
  }
  // The six files the check and the map's download fetch.
  std::vector<std::string> urls(const std::string& set) const {
    return {entryUrl(set, game::kSceneAssetsEntry) + "catalogue.json",
            entryUrl(set, game::kShadersEntry) + "catalogue.json",
            entryUrl(set, game::kSceneAssetsEntry) + "builtInDataBundle",
            entryUrl(set, game::kSceneAssetsEntry) + "vehiclesBundlePath",
            entryUrl(set, game::kSceneAssetsEntry) + "sceneBundle",
            entryUrl(set, game::kShadersEntry) + "shadersBundlePath"};
  }
  fs::path freshDir() { return root_ / ("run-" + std::to_string(++runs_)); }

 private:
  static std::string withPayload(const std::string& bundleBytes, std::mt19937& random) {
    auto read = services::Bundle::readBytes("bench", bundleBytes);
    services::BundleEntries entries;
    for (auto& name : read.bundle->entryNames()) entries[name] = *read.bundle->read(name);
    std::string payload(size_t{4} << 20, '\0');
    for (auto& c : payload) c = static_cast<char>(random());
    entries["payload/blob.bin"] = std::move(payload);
    return services::encodeBundle(read.bundle->kind(), entries).bytes;
  }

  fs::path root_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  int runs_ = 0;
};

Stage& stage() {
  static Stage s;
  return s;
}

std::vector<double> g_curl[2], g_catalogue[2];

void CurlDownload(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  for (auto _ : state) {
    fs::path dir = stage().freshDir();
    fs::create_directories(dir);
    std::vector<std::string> args = {"curl", "-sSf"};
    int n = 0;
    for (const std::string& url : stage().urls(kSets[set])) {
      args.push_back("-o");
      args.push_back((dir / std::to_string(n++)).string());
      args.push_back(url);
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto started = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("curl could not be started");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("curl failed");
      return;
    }
    state.SetIterationTime(seconds);
    g_curl[set].push_back(seconds);
  }
}

// Looks as often as a fast frame loop would, without taking a core from the threads doing the work.
bool waitDone(const engine::AsyncOperation& op) {
  auto end = Clock::now() + std::chrono::seconds(60);
  while (!op.isDone()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

void CatalogueCheckAndMap(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  engine::Log log;
  engine::MainThreadQueue queue;
  services::CurlWebClient web;
  services::BundleRegistry bundles(log);
  for (auto _ : state) {
    services::RemoteContentCatalogue catalogue(queue, web, bundles, log,
                                               {.cacheDir = stage().freshDir().string()});
    auto started = Clock::now();
    catalogue.setProperty("RemoteAssetsLoadPath", stage().entryUrl(kSets[set], game::kSceneAssetsEntry));
    catalogue.setProperty("RemoteShadersLoadPath", stage().entryUrl(kSets[set], game::kShadersEntry));
    auto check = catalogue.checkForUpdates();
    if (!waitDone(*check) || check->status() != services::CatalogueStatus::Succeeded) {
      state.SkipWithError("the check failed");
      return;
    }
    auto download = catalogue.downloadDependencies("MainMap");
    if (!waitDone(*download) || download->status() != services::CatalogueStatus::Succeeded) {
      state.SkipWithError("the map's download failed");
      return;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    state.SetIterationTime(seconds);
    g_catalogue[set].push_back(seconds);
    queue.take();
  }
}

BENCHMARK(CurlDownload)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(CatalogueCheckAndMap)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int set = 0; set < 2; ++set) {
    double curl = median(g_curl[set]), catalogue = median(g_catalogue[set]);
    if (curl <= 0 || catalogue <= 0) continue;
    std::printf("%s content: catalogue check and map %.2f ms, curl %.2f ms (medians): %.2f times curl\n",
                kSets[set], catalogue * 1e3, curl * 1e3, catalogue / curl);
  }
  std::printf("goal: within 1.3 times of curl fetching the same six files\n");
  return 0;
}
