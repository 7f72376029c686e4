// Building a map's navigation mesh when its scene opens: a city the size of the game's maps (a 200 m square
// of ground, a six-by-six grid of blocks, kerbs along the streets and props at the bays), beside a path
// search across it measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/nav_mesh.h"

namespace {

using engine::Quat;
using engine::Vec3;

engine::NavGeometry city(float groundSize, int blocksPerSide) {
  engine::NavGeometry g;
  g.addBox({0, -0.5f, 0}, {groundSize, 1, groundSize}, Quat::identity());
  const float spacing = groundSize / static_cast<float>(blocksPerSide + 0.25f);
  const float first = -spacing * static_cast<float>(blocksPerSide - 1) / 2;
  for (int i = 0; i < blocksPerSide; ++i)
    for (int j = 0; j < blocksPerSide; ++j) {
      float x = first + spacing * static_cast<float>(i), z = first + spacing * static_cast<float>(j);
      float h = 8.0f + static_cast<float>((i * 7 + j * 3) % 6) * 4;
      g.addBox({x, h / 2, z}, {18, h, 18}, Quat::identity());
      // A kerb round the block and two props on its pavement.
      g.addBox({x, 0.1f, z - 9.5f}, {19, 0.2f, 1}, Quat::identity());
      g.addBox({x, 0.1f, z + 9.5f}, {19, 0.2f, 1}, Quat::identity());
      g.addBox({x - 9.5f, 0.1f, z}, {1, 0.2f, 19}, Quat::identity());
      g.addBox({x + 9.5f, 0.1f, z}, {1, 0.2f, 19}, Quat::identity());
      g.addBox({x + 11, 0.5f, z + 4}, {0.6f, 1, 0.6f}, Quat::axisAngle({0, 1, 0}, 30));
      g.addBox({x - 11, 0.5f, z - 4}, {0.6f, 1, 0.6f}, Quat::identity());
    }
  return g;
}

void BuildMapNavMesh(benchmark::State& state) {
  engine::NavGeometry g = city(static_cast<float>(state.range(0)), static_cast<int>(state.range(1)));
  int polys = 0;
  for (auto _ : state) {
    std::string error;
    auto mesh = engine::NavMesh::build(g, {}, error);
    if (!mesh) {
      state.SkipWithError(error.c_str());
      return;
    }
    polys = mesh->polygonCount();
  }
  state.counters["triangles"] = static_cast<double>(g.triangleCount());
  state.counters["polygons"] = polys;
}
BENCHMARK(BuildMapNavMesh)->Args({200, 6})->Args({400, 12})->Unit(benchmark::kMillisecond);

void PathAcrossMap(benchmark::State& state) {
  std::string error;
  auto mesh = engine::NavMesh::build(city(200, 6), {}, error);
  if (!mesh) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(mesh->findPath({-95, 0, -95}, {95, 0, 95}));
}
BENCHMARK(PathAcrossMap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "goal: a map's navigation mesh (the 200 m row) built in at most 100 ms when its scene opens; the path "
      "row is the cost of one plan across that map\n");
  return 0;
}
