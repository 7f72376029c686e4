// The cost of the self-driving cars per fixed step: a city of the game's map size with 40 traffic cars on
// waypoint paths round its blocks and 6 AI cars chasing a moving target along the navigation mesh, beside the
// same cars standing without their drivers, measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/old_ai_car.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/traffic_car.h"
#include "engine/vehicle_controller.h"
#include "engine/world.h"

namespace {

using engine::Vec3;

// Drives round a circle, for the AI cars to chase.
class Circler : public engine::Behaviour {
 public:
  float angle = 0;
  void onFixedStep() override {
    angle += 0.2f * time().fixedDeltaTime();
    object().setPosition({60 * std::cos(angle), 0, 60 * std::sin(angle)});
  }
};

engine::ClassRegistry& registry() {
  static engine::ClassRegistry r = [] {
    engine::ClassRegistry reg;
    engine::registerEngineClasses(reg);
    reg.add<Circler>("Circler");
    return reg;
  }();
  return r;
}

engine::SceneObject* solid(engine::World& w, const std::string& name, Vec3 center, Vec3 size) {
  engine::SceneObject* o = w.createObject(name);
  o->setPosition(center);
  o->addComponent<engine::BoxCollider>()->size = size;
  return o;
}

engine::SceneObject* car(engine::World& w, const std::string& name, Vec3 at) {
  engine::SceneObject* o = w.createObject(name);
  o->setPosition(at);
  o->addComponent<engine::RigidBody>()->mass = 1400;
  o->addComponent<engine::VehicleController>()->inputEnabled = false;
  auto* box = o->addComponent<engine::BoxCollider>();
  box->center = {0, 0.7f, 0};
  box->size = {1.8f, 1.4f, 4.4f};
  return o;
}

// Blocks 18 m square every 32 m; the streets between them carry square loops of eight waypoints.
std::unique_ptr<engine::World> city(bool drivers) {
  auto w = std::make_unique<engine::World>(registry());
  solid(*w, "Ground", {0, -0.5f, 0}, {200, 1, 200});
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      solid(*w, "Block", {-80 + 32.0f * static_cast<float>(i), 5, -80 + 32.0f * static_cast<float>(j)},
            {18, 10, 18});
  int cars = 0;
  for (int loop = 0; loop < 5; ++loop) {
    engine::SceneObject* path = w->createObject("Path" + std::to_string(loop));
    // Round the block on the diagonal, along the streets on its four sides.
    float c = -80 + 32.0f * static_cast<float>(loop), h = 16;
    const Vec3 corners[8] = {{c - h, 0, c - h}, {c, 0, c - h}, {c + h, 0, c - h}, {c + h, 0, c},
                             {c + h, 0, c + h}, {c, 0, c + h}, {c - h, 0, c + h}, {c - h, 0, c}};
    for (int k = 0; k < 8; ++k)
      w->createObject("Waypoint " + std::to_string(k), path)->setPosition(corners[k]);
    for (int k = 0; k < 8; ++k, ++cars) {
      engine::SceneObject* o = car(*w, "Traffic" + std::to_string(cars), corners[k]);
      if (!drivers) continue;
      auto* t = o->addComponent<engine::TrafficCar>();
      t->currentNode = k;
      t->path = t->currentWay = path;
    }
  }
  engine::SceneObject* player = w->createObject("Player");
  player->setTag("Player");
  player->addComponent<Circler>();
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject* o =
        car(*w, "Police" + std::to_string(i), {-96 + 38.0f * static_cast<float>(i), 0, 96});
    if (drivers) o->addComponent<engine::OldAiCar>()->setTargetTag("Player");
  }
  // Start, build the navigation mesh and get everyone moving before measuring.
  w->stepSeconds(2, w->time().fixedDeltaTime());
  return w;
}

void CarsStandingWithoutDrivers(benchmark::State& state) {
  auto w = city(false);
  const float dt = w->time().fixedDeltaTime();
  for (auto _ : state) w->step(dt);
}
BENCHMARK(CarsStandingWithoutDrivers)->Unit(benchmark::kMicrosecond);

void FortyTrafficAndSixAiCars(benchmark::State& state) {
  auto w = city(true);
  const float dt = w->time().fixedDeltaTime();
  for (auto _ : state) w->step(dt);
}
BENCHMARK(FortyTrafficAndSixAiCars)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "goal: the drivers' share of a fixed step (second row minus the first, one frame = one fixed step) is "
      "a "
      "small part of the 1 ms a step may cost with physics\n");
  return 0;
}
