// A first start over loopback beside a plain curl download of the same four files from the same server in the
// same run. The first start is the real application on an empty data directory: the start-up screen reads the
// four addresses from the embedded database, downloads the four packed bundles side by side, writes, verifies
// and opens them in the set's order, and opens the menu; frames are stepped as fast as they come, so the time
// is the sequence's own and not the frame rate's. curl runs once per iteration for all four files.
//
// Two bundle sets: the build's own (a few kilobytes) and the same bundles with an incompressible payload of
// 4 MB each, where the transfer, the writing and the verification weigh most.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "content/content_build.h"
#include "services/bundles/bundle.h"
#include "services/bundles/bundle_writer.h"
#include "services/database/embedded_tree_database.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::array<const char*, 4> kKeys = {"builtInDataURL", "sceneBundleURL", "shadersBundleURL",
                                          "vehiclesBundleURL"};
const std::array<const char*, 4> kFiles = {"builtInDataBundle", "sceneBundle", "shadersBundlePath",
                                           "vehiclesBundlePath"};

std::string readAll(const fs::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  std::string out;
  if (!f) return out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

// The temporary folder, the bundle sets and the local server, made once for the whole run.
class Stage {
 public:
  Stage() : root_(fs::temp_directory_path() / ("citydrive-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(root_ / "built");
    std::vector<std::string> errors;
    if (!content::buildContent({std::string(CITYDRIVE_SOURCE_DIR) + "/content", (root_ / "built").string()},
                               errors)) {
      for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      std::abort();
    }
    std::mt19937 random(7);
    for (size_t i = 0; i < 4; ++i) {
      std::string small = readAll(root_ / "built" / kFiles[i]);
      serve("/small/" + std::string(kFiles[i]), small);
      serve("/large/" + std::string(kFiles[i]), withPayload(small, random));
    }
    // Without it, small answers wait out the peer's delayed acknowledgement, for curl and the game alike.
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

  std::string url(const std::string& set, size_t i) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + set + "/" + kFiles[i];
  }
  fs::path freshDir() { return root_ / ("run-" + std::to_string(++runs_)); }

 private:
  // The same bundle with one more entry of random bytes, which no compression shrinks.
  static std::string withPayload(const std::string& bundleBytes, std::mt19937& random) {
    auto read = services::Bundle::readBytes("bench", bundleBytes);
    services::BundleEntries entries;
    for (auto& name : read.bundle->entryNames()) entries[name] = *read.bundle->read(name);
    std::string payload(size_t{4} << 20, '\0');
    for (auto& c : payload) c = static_cast<char>(random());
    entries["payload/blob.bin"] = std::move(payload);
    return services::encodeBundle(read.bundle->kind(), entries).bytes;
  }
  void serve(const std::string& path, std::string body) {
    bodies_.push_back(std::move(body));
    const std::string* b = &bodies_.back();
    server_.Get(path, [b](const httplib::Request&, httplib::Response& res) {
      res.set_content(*b, "application/octet-stream");
    });
  }

  fs::path root_;
  std::deque<std::string> bodies_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  int runs_ = 0;
};

Stage& stage() {
  static Stage s;
  return s;
}

std::vector<double> g_curl[2], g_start[2];
const char* kSets[2] = {"small", "large"};

void writeAddresses(const fs::path& cloudDir, const std::string& set) {
  fs::create_directories(cloudDir);
  services::EmbeddedTreeDatabase db({.cloudDir = cloudDir, .currentUserId = {}, .operatorMode = true});
  for (size_t i = 0; i < 4; ++i) {
    std::promise<void> done;
    db.root().child(kKeys[i]).set(services::Value(stage().url(set, i))).then([&](auto&) {
      done.set_value();
    });
    done.get_future().wait();
  }
}

void CurlDownload(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  for (auto _ : state) {
    fs::path dir = stage().freshDir();
    fs::create_directories(dir);
    std::vector<std::string> args = {"curl", "-sSf"};
    for (size_t i = 0; i < 4; ++i) {
      args.push_back("-o");
      args.push_back((dir / kFiles[i]).string());
      args.push_back(stage().url(kSets[set], i));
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

void FirstStart(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  for (auto _ : state) {
    app::Options options;
    options.dataDir = stage().freshDir().string();
    options.cloudDir = options.dataDir + "/cloud";
    writeAddresses(options.cloudDir, kSets[set]);
    std::string error;
    auto application = app::Application::create(options, error);
    if (!application) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::World& world = application->world();
    world.log().setConsoleEcho(false);

    auto started = Clock::now();
    application->openFirstScene();
    while (world.activeSceneName() != "MainMenu") {
      world.step(1.0f / 60);
      if (Clock::now() - started > std::chrono::seconds(60)) {
        state.SkipWithError("the menu did not open");
        return;
      }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    state.SetIterationTime(seconds);
    g_start[set].push_back(seconds);
  }
}

BENCHMARK(CurlDownload)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(FirstStart)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  app::settleLocalTimeZone();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int set = 0; set < 2; ++set) {
    double curl = median(g_curl[set]), start = median(g_start[set]);
    if (curl <= 0 || start <= 0) continue;
    std::printf("%s bundles: first start %.2f ms, curl %.2f ms (medians): %.2f times curl\n", kSets[set],
                start * 1e3, curl * 1e3, start / curl);
  }
  std::printf("goal: a first start within 1.3 times of curl downloading the same four files\n");
  return 0;
}
