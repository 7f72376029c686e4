// A flush of a 1,000-key preferences store against the least any durable save costs: one plain write and sync
// of the same bytes, measured in the same run. Goal: a flush in at most 2 ms.
//
// The files go to a fresh folder under $CITYDRIVE_BENCH_DIR (default: the current folder), since a temporary
// folder in memory would make every sync free.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

constexpr int kKeys = 1000;
constexpr double kGoalMs = 2.0;

void fillLikeTheGame(engine::Prefs& prefs) {
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "Car" + std::to_string(i % 29) + "_Key_" + std::to_string(i);
    switch (i % 3) {
      case 0:
        prefs.setInt(key, i * 37);
        break;
      case 1:
        prefs.setFloat(key, static_cast<float>(i) * 0.95f);
        break;
      default:
        prefs.setString(key, "value number " + std::to_string(i));
    }
  }
}

void flushStore(benchmark::State& state, std::filesystem::path file) {
  engine::Log log;
  engine::Prefs prefs(log, std::move(file));
  fillLikeTheGame(prefs);
  for (auto _ : state) {
    if (!prefs.flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
}

void writeAndSync(benchmark::State& state, const std::filesystem::path& file, std::string bytes) {
  for (auto _ : state) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) {
      state.SkipWithError("plain write failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Keeps each benchmark's mean time, in milliseconds, for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Read before any benchmark or thread starts. NOLINTNEXTLINE(concurrency-mt-unsafe)
  const char* base = std::getenv("CITYDRIVE_BENCH_DIR");
  std::string pattern = (std::filesystem::path(base ? base : ".") / "prefs-flush-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("cannot create the benchmark folder");
    return 1;
  }
  const std::filesystem::path dir = pattern;

  // The bytes of the baseline are those of a flush of the same store.
  {
    engine::Log log;
    engine::Prefs prefs(log, dir / "sample");
    fillLikeTheGame(prefs);
    if (!prefs.flush()) {
      std::fprintf(stderr, "cannot write the sample store in %s\n", dir.c_str());
      std::filesystem::remove_all(dir);
      return 1;
    }
  }
  std::ifstream in(dir / "sample", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();

  const std::string flushName = "prefs_flush_1000_keys";
  const std::string plainName = "plain_write_and_fsync";
  benchmark::RegisterBenchmark(flushName.c_str(), flushStore, dir / "prefs")
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(plainName.c_str(), writeAndSync, dir / "plain", bytes.str())
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);

  auto flush = reporter.times_.find(flushName);
  auto plain = reporter.times_.find(plainName);
  if (flush != reporter.times_.end() && plain != reporter.times_.end() && plain->second > 0) {
    std::printf(
        "flush of %d keys: %.3f ms (goal at most %.1f ms: %s); plain write and fsync of the same %zu bytes: "
        "%.3f ms; ratio %.2f\n",
        kKeys, flush->second, kGoalMs, flush->second <= kGoalMs ? "met" : "missed", bytes.str().size(),
        plain->second, flush->second / plain->second);
  }
  return 0;
}
