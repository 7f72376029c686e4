// The cost of destroying a scene's roots in one frame, per root, at two sizes measured in the same run: a
// teardown that grows faster than the number of roots shows as a rising time per root.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/engine_classes.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace {

const engine::ClassRegistry& registry() {
  static const engine::ClassRegistry r = [] {
    engine::ClassRegistry reg;
    engine::registerEngineClasses(reg);
    return reg;
  }();
  return r;
}

void DestroyAllRoots(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world(registry());
    std::vector<engine::SceneObject*> roots;
    roots.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) roots.push_back(world.createObject("Root"));
    world.step(1.0f / 60);
    state.ResumeTiming();
    for (engine::SceneObject* r : roots) world.destroy(r);
    world.step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(DestroyAllRoots)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "goal: the time per root (items_per_second) of the 100,000 row within twice that of the 10,000 row\n");
  return 0;
}
