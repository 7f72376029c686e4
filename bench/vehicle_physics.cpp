// One fixed step of a street with the player's car, 40 traffic cars and 6 police cars driving (physics and
// the vehicles' own work), beside the same bodies, with the same wheel rays, stepped in a bare library world
// in the same run. Goals: at most 1 ms a step, at most 1.5 times the bare world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/engine_classes.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/vehicle_controller.h"
#include "engine/world.h"

namespace {

constexpr int kCars = 47;
constexpr float kStep = 0.02f;

engine::ClassRegistry& registry() {
  static engine::ClassRegistry r = [] {
    engine::ClassRegistry reg;
    engine::registerEngineClasses(reg);
    return reg;
  }();
  return r;
}

// Twenty blocks round a 200 m square and the cars in rows on the streets between them.
std::string streetScene() {
  std::string objects = R"({"name": "Ground", "components": [
    {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}]})";
  for (int i = 0; i < 20; ++i) {
    float x = -80 + 32.0f * static_cast<float>(i % 6),
          z = i < 6 ? -80.0f : (i < 12 ? 80.0f : -48.0f + 32.0f * static_cast<float>(i - 12));
    if (i >= 12) x = i % 2 ? 80.0f : -80.0f;
    objects += R"(, {"name": "Block)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
               ", 5, " + std::to_string(z) +
               R"(], "components": [{"type": "BoxCollider", "size": [18, 10, 18]}]})";
  }
  for (int i = 0; i < kCars; ++i) {
    float x = -45 + 10.0f * static_cast<float>(i % 10), z = -40 + 12.0f * static_cast<float>(i / 10);
    objects += R"(, {"name": "Car)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
               ", 0, " + std::to_string(z) + R"(], "components": [
      {"type": "RigidBody", "mass": 1400, "friction": 0.3},
      {"type": "VehicleController", "inputEnabled": false},
      {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4.4]}],
     "children": [{"name": "Body", "position": [0, 0.5, 0]},
      {"name": "WheelFL", "position": [-0.75, 0.33, 1.4]}, {"name": "WheelFR", "position": [0.75, 0.33, 1.4]},
      {"name": "WheelRL", "position": [-0.75, 0.33, -1.4]}, {"name": "WheelRR", "position": [0.75, 0.33, -1.4]}]})";
  }
  return R"({"format": 1, "objects": [)" + objects + "]}";
}

long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

double g_game = 0, g_bare = 0;
long g_memory = 0;

void GameStreetStep(benchmark::State& state) {
  auto source = std::make_shared<engine::MemorySource>("bench");
  source->put("scenes/Street.scene", streetScene());
  engine::World world(registry(), engine::WorldConfig{.fixedStep = kStep});
  world.assets().addSource(source);
  world.loadScene("Street");
  world.step(kStep);
  int n = 0;
  for (auto* v : world.findComponents<engine::VehicleController>()) {
    // Everyone drives round in a wide circle, some left, some right.
    v->setDriveInput({.throttle = 0.6f, .steering = n++ % 2 ? 0.3f : -0.3f});
  }
  world.stepSeconds(2, kStep);
  g_memory = residentKb();
  for (auto _ : state) world.step(kStep);
  g_game = state.iterations() ? static_cast<double>(state.iterations()) : 0;
  state.counters["bodies"] = static_cast<double>(world.physics().simulatedBodies());
}
BENCHMARK(GameStreetStep)->Unit(benchmark::kMicrosecond);

// The same boxes and blocks, and four downward rays a car, in the library's own world.
void BareLibraryStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn(&dispatcher, &broadphase, &solver, &config);
  dyn.setGravity({0, -9.81f, 0});
  btBoxShape ground({200, 0.5f, 200}), block({9, 5, 9}), carBox({0.9f, 0.7f, 2.2f});
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape* s, float mass, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    dyn.addRigidBody(bodies.back().get());
  };
  add(&ground, 0, {0, -0.5f, 0});
  for (int i = 0; i < 20; ++i) add(&block, 0, {-80.0f + 8.0f * static_cast<float>(i), 5, -80});
  size_t first = bodies.size();
  for (int i = 0; i < kCars; ++i)
    add(&carBox, 1400,
        {-45 + 10.0f * static_cast<float>(i % 10), 0.82f, -40 + 12.0f * static_cast<float>(i / 10)});
  for (auto _ : state) {
    for (size_t i = first; i < bodies.size(); ++i) {
      btVector3 c = bodies[i]->getCenterOfMassPosition();
      for (int w = 0; w < 4; ++w) {
        btVector3 from = c + btVector3(w % 2 ? 0.75f : -0.75f, -0.3f, w < 2 ? 1.4f : -1.4f);
        btVector3 to = from - btVector3(0, 0.6f, 0);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        dyn.rayTest(from, to, cb);
        if (cb.hasHit()) bodies[i]->applyImpulse({0, 1400 * 9.81f * kStep / 4, 0.5f}, from - c);
      }
    }
    dyn.stepSimulation(kStep, 0, kStep);
  }
  g_bare = static_cast<double>(state.iterations());
  for (auto& b : bodies) dyn.removeRigidBody(b.get());
}
BENCHMARK(BareLibraryStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("resident memory with the street scene set up: %ld KiB (the whole benchmark program)\n",
              g_memory);
  std::printf(
      "goals: a game step at most 1 ms, and at most 1.5 times the bare library step (compare the rows)\n");
  return 0;
}
