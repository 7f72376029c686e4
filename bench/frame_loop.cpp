// The frame cost of a world of 10,000 objects with two behaviours each, beside an empty frame loop measured
// in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/engine_classes.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace {

// Its work depends on the frame's delta: at 1/60 s the angle grows by 90 / 60 = 1.5 a frame.
class Spinner : public engine::Behaviour {
 public:
  float angle = 0;
  void onFrame() override { angle += 90.0f * time().deltaTime(); }
};

// Does next to nothing itself, so its cost is mostly that of reaching the behaviour.
class Counter : public engine::Behaviour {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

// Filled once, on the first call, and shared by both benchmarks' worlds, which ask for it before
// their timed loops.
engine::ClassRegistry& registry() {
  static engine::ClassRegistry r = [] {
    engine::ClassRegistry reg;
    engine::registerEngineClasses(reg);
    reg.add<Spinner>("Spinner");
    reg.add<Counter>("Counter");
    return reg;
  }();
  return r;
}

double g_empty = 0, g_full = 0;

void EmptyFrameLoop(benchmark::State& state) {
  engine::World world(registry());
  // One untimed step, as in the full world, keeps first-step work out of both rows.
  world.step(1.0f / 60);
  for (auto _ : state) world.step(1.0f / 60);
  g_empty = static_cast<double>(state.iterations());
}
BENCHMARK(EmptyFrameLoop)->Unit(benchmark::kMicrosecond);

void TenThousandObjects(benchmark::State& state) {
  engine::World world(registry());
  // Two behaviours on each of 10,000 objects make 20,000 callbacks a frame, so a 0.2 ms frame
  // leaves about 10 ns for each.
  for (int i = 0; i < 10'000; ++i) {
    auto* o = world.createObject("Object" + std::to_string(i));
    o->addComponent<Spinner>();
    o->addComponent<Counter>();
  }
  world.step(1.0f / 60);  // the start pass
  for (auto _ : state) world.step(1.0f / 60);
  g_full = static_cast<double>(state.iterations());
}
BENCHMARK(TenThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Printed whatever the results; the rows are in microseconds, so 0.2 ms reads as 200 there.
  std::printf(
      "goal: 10,000 objects with two behaviours each at most 0.2 ms a frame; compare the two rows above "
      "(the empty loop is the baseline)\n");
  return 0;
}
