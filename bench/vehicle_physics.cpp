// One fixed step of the day map with the player's car, 40 traffic cars and 6 police cars driving (the cars,
// their drivers, the game's behaviours and the physics), beside the same solid boxes and car bodies, with the
// same wheel rays, stepped in a bare library world in the same run. The traffic spawn zone is switched off so
// that the count stays fixed. Goals: at most 1 ms a step, at most 1.5 times the bare world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "built_map.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/traffic_car.h"
#include "engine/vehicle_controller.h"
#include "game/driving/assign_to_parent_by_tag.h"

namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr int kTraffic = 40;
constexpr int kPolice = 6;

int nodeOf(const std::string& name) {
  size_t i = name.find_first_of("0123456789");
  return i == std::string::npos ? -1 : std::stoi(name.substr(i, 9));
}

void follow(SceneObject& car, SceneObject& waypoint) {
  if (auto* t = car.component<engine::TrafficCar>()) {
    t->currentNode = nodeOf(waypoint.name());
    t->path = t->currentWay = waypoint.parent();
  }
}

// The day map as the player drives it, with a fixed count of cars on its two waypoint loops.
struct City {
  std::unique_ptr<engine::World> world;
  std::string error;

  City() {
    world = std::make_unique<engine::World>(benchmap::registry(), engine::WorldConfig{.fixedStep = kStep});
    if (!benchmap::addBuiltBundles(*world)) {
      error = "the built bundles could not be read";
      return;
    }
    world->prefs().setInt("Police", 1);
    world->loadScene("Scene_Day");
    world->stepFrames(3, kStep);
    SceneObject* zone = world->findActive("TrafficSpawner");
    auto* spawner = zone ? zone->component<game::AssignToParentByTag>() : nullptr;
    std::vector<SceneObject*> police = world->findAllWithTag("Cop");
    if (!spawner || spawner->carPrefabs.empty() || police.empty()) {
      error = "the day map has no traffic spawn zone with templates, or no police car";
      return;
    }
    zone->setActive(false);
    std::vector<SceneObject*> waypoints;
    for (const char* path : {"Traffic/Outer", "Traffic/Inner"})
      if (SceneObject* p = world->findByPath(path))
        for (size_t i = 0; i < p->childCount(); ++i) waypoints.push_back(p->child(i));
    // Every third waypoint gets a traffic car, the ones after some of them a copy of a police car: none
    // stands where the map's own police cars start.
    for (size_t i = 0; i < static_cast<size_t>(kTraffic) && 3 * i < waypoints.size(); ++i) {
      SceneObject& w = *waypoints[3 * i];
      const auto& t = spawner->carPrefabs[i % spawner->carPrefabs.size()];
      if (SceneObject* car = t ? world->instantiate(*t, w.position(), w.rotation()) : nullptr)
        follow(*car, w);
    }
    for (size_t i = police.size(); i < kPolice; ++i) {
      SceneObject& w = *waypoints[(16 + 39 * i) % waypoints.size()];
      if (SceneObject* car = world->instantiate(*police.front(), w.position(), w.rotation())) follow(*car, w);
    }
    // The player drives round a wide circle.
    world->input().pressKey(engine::Key::W);
    world->input().pressKey(engine::Key::D);
    world->stepSeconds(5, kStep);
  }
  size_t cars() const { return world->findComponents<engine::VehicleController>().size(); }
};

City& city() {
  static City c;
  return c;
}

// The city's solid boxes and car bodies, as they stand now, in the library's own world; each car casts a
// ray under each of its wheels and is held up by them.
struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  struct Car {
    btRigidBody* body;
    float weight;
    std::vector<btVector3> wheels;
  };
  std::vector<Car> cars;

  static btTransform placement(Vec3 p, Quat q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), {p.x, p.y, p.z});
  }
  static btVector3 halfSize(const engine::BoxCollider& c) {
    Vec3 s = Vec3::scale(c.object().lossyScale(), c.size) * 0.5f;
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  }
  btRigidBody* add(btCollisionShape* shape, float mass, const btTransform& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = at;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    dynamics.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  explicit Bare(engine::World& game) {
    dynamics.setGravity({0, -9.81f, 0});
    for (auto* c : game.findComponents<engine::BoxCollider>()) {
      if (c->isTrigger || !c->enabled() || c->attachedRigidBody()) continue;
      shapes.push_back(std::make_unique<btBoxShape>(halfSize(*c)));
      add(shapes.back().get(), 0, placement(c->object().transformPoint(c->center), c->object().rotation()));
    }
    for (auto* v : game.findComponents<engine::VehicleController>()) {
      SceneObject& o = v->object();
      auto* rb = o.component<engine::RigidBody>();
      if (!rb) continue;
      auto compound = std::make_unique<btCompoundShape>();
      Car car{nullptr, rb->mass * 9.81f * kStep, {}};
      Quat toBody = o.rotation().inverse();
      std::vector<SceneObject*> stack{&o};
      while (!stack.empty()) {
        SceneObject* p = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < p->childCount(); ++i) stack.push_back(p->child(i));
        if (p != &o && p->name().rfind("Wheel", 0) == 0) {
          Vec3 w = toBody * (p->position() - o.position());
          car.wheels.emplace_back(w.x, w.y, w.z);
        }
        for (auto* c : {p->component<engine::BoxCollider>()}) {
          if (!c || c->isTrigger || c->attachedRigidBody() != rb) continue;
          shapes.push_back(std::make_unique<btBoxShape>(halfSize(*c)));
          compound->addChildShape(placement(toBody * (c->object().transformPoint(c->center) - o.position()),
                                            toBody * c->object().rotation()),
                                  shapes.back().get());
        }
      }
      car.body = add(compound.get(), rb->mass, placement(o.position(), o.rotation()));
      shapes.push_back(std::move(compound));
      if (!car.wheels.empty()) cars.push_back(std::move(car));
    }
  }
  ~Bare() {
    for (auto& b : bodies) dynamics.removeRigidBody(b.get());
  }

  void step() {
    for (Car& car : cars) {
      const btTransform& t = car.body->getWorldTransform();
      for (const btVector3& w : car.wheels) {
        btVector3 from = t * (w + btVector3(0, 0.3f, 0));
        btVector3 to = from - t.getBasis() * btVector3(0, 0.9f, 0);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        dynamics.rayTest(from, to, cb);
        if (cb.hasHit())
          car.body->applyImpulse(
              t.getBasis() * btVector3(0, car.weight / static_cast<float>(car.wheels.size()), 0),
              cb.m_hitPointWorld - car.body->getCenterOfMassPosition());
      }
    }
    dynamics.stepSimulation(kStep, 0, kStep);
  }
};

void CityStep(benchmark::State& state) {
  City& c = city();
  if (!c.error.empty()) {
    state.SkipWithError(c.error.c_str());
    return;
  }
  for (auto _ : state) c.world->step(kStep);
  state.counters["cars"] = static_cast<double>(c.cars());
  state.counters["bodies"] = static_cast<double>(c.world->physics().simulatedBodies());
}
BENCHMARK(CityStep)->Unit(benchmark::kMicrosecond);

void BareLibraryStep(benchmark::State& state) {
  City& c = city();
  if (!c.error.empty()) {
    state.SkipWithError(c.error.c_str());
    return;
  }
  Bare bare(*c.world);
  for (auto _ : state) bare.step();
  state.counters["cars"] = static_cast<double>(bare.cars.size());
  state.counters["bodies"] = static_cast<double>(bare.bodies.size());
}
BENCHMARK(BareLibraryStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("peak resident memory: %ld KiB (the whole benchmark program with the day map and its cars)\n",
              benchmap::memoryKb("VmHWM"));
  std::printf(
      "goals: a city step at most 1 ms, and at most 1.5 times the bare library step (compare the rows)\n");
  return 0;
}
