// One fixed step of the day map as a player drives it in free roam: the city, the traffic that the spawn
// zone places round the player, the police cars and the player's own car, with the game's behaviours and the
// physics; read from the bundles the build packs. The same map with the traffic and police switched off is
// measured in the same run. Goal: at most 1 ms a fixed step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "built_map.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/vehicle_controller.h"

namespace {

constexpr float kStep = 0.02f;

struct Map {
  std::unique_ptr<engine::World> world;
  bool ok = false;

  explicit Map(bool living) {
    world = std::make_unique<engine::World>(benchmap::registry(), engine::WorldConfig{.fixedStep = kStep});
    if (!benchmap::addBuiltBundles(*world)) return;
    world->prefs().setInt("Police", living ? 1 : 0);
    world->loadScene("Scene_Day");
    world->stepFrames(3, kStep);
    if (!living) {
      if (auto* traffic = world->findActive("Traffic")) traffic->setActive(false);
      if (auto* zone = world->findActive("TrafficSpawner")) zone->setActive(false);
    }
    // The player drives round a wide circle, so the spawn zone keeps meeting waypoints.
    world->input().pressKey(engine::Key::W);
    world->input().pressKey(engine::Key::D);
    world->stepSeconds(20, kStep);
    ok = true;
  }
  size_t cars() { return world->findComponents<engine::VehicleController>().size(); }
};

void MapStep(benchmark::State& state) {
  Map map(state.range(0) != 0);
  if (!map.ok) {
    state.SkipWithError("the built bundles could not be read");
    return;
  }
  // Vehicles of every kind (the player's, traffic and police), counted every 50 steps outside the timing.
  size_t steps = 0, samples = 0, sum = 0, most = 0;
  for (auto _ : state) {
    map.world->step(kStep);
    if (++steps % 50) continue;
    state.PauseTiming();
    size_t n = map.cars();
    sum += n;
    most = std::max(most, n);
    ++samples;
    state.ResumeTiming();
  }
  state.counters["cars_mean"] = samples ? static_cast<double>(sum) / static_cast<double>(samples) : 0.0;
  state.counters["cars_most"] = static_cast<double>(most);
}
BENCHMARK(MapStep)->ArgName("traffic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("peak resident memory: %ld KiB (the whole benchmark program, both maps)\n",
              benchmap::memoryKb("VmHWM"));
  std::printf(
      "goal: MapStep/traffic:1 at most 1000 us a fixed step (one frame of 20 ms is one fixed step)\n");
  return 0;
}
