/*
 * Reacts to tagged objects crossing a volume, with entering and leaving handled separately. A
 * waypoint entering leads to a random template, a new car and its path data, then a timed pause.
 * The police branches share two references, filled when a police car leaves and emptied when a
 * spawn point brings it back.
 */
#include "game/driving/assign_to_parent_by_tag.h"

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/traffic_car.h"
#include "engine/world.h"

namespace game {

namespace {
// Where a police car that left the zone waits, out of sight below the map.
constexpr engine::Vec3 kPutAway{0, -6.64f, 0};
}  // namespace

void AssignToParentByTag::onVolumeEnter(engine::Collider& other) {
  engine::SceneObject& o = other.object();
  if (o.compareTag("Waypoint")) {
    // The flag goes up during the first placement, so of two waypoints entering together only the
    // first gets a car while the cooldown is above zero.
    if (!isOnCooldown) placeCar(o);
  } else if (o.compareTag("CopSpawner")) {
    engine::SceneObject* holder = putAwayHolder_.get();
    // With nothing put away, a police spawn point has no effect.
    if (!holder) return;
    // The car comes back at the spawn point rather than below the map where it was put away.
    if (engine::SceneObject* car = putAwayCar_.get()) {
      car->setPosition(o.position());
      car->setRotation(o.rotation());
    }
    holder->setActive(true);
    // Both references are cleared so that the next spawn point does not move a car that is already
    // back on the road.
    putAwayHolder_ = nullptr;
    putAwayCar_ = nullptr;
  }
}

void AssignToParentByTag::onVolumeExit(engine::Collider& other) {
  engine::SceneObject& o = other.object();
  if (o.compareTag("Bot")) {
    // The parent is destroyed, not just the tagged object, so everything under that parent goes
    // too. A car without a parent is left alone.
    if (instantiatedCar && o.parent()) world().destroy(o.parent());
  } else if (o.compareTag("Cop")) {
    if (engine::SceneObject* holder = o.parent()) {
      holder->setActive(false);
      putAwayHolder_ = holder;
      putAwayCar_ = &o;
    }
    o.setPosition(kPutAway);
  }
}

// The new car is stored in instantiatedCar before AssignCurrentNode runs, because that method
// takes the car from the field and not from an argument. Any early return leaves the cooldown
// unstarted, so the next waypoint can try again at once.
void AssignToParentByTag::placeCar(engine::SceneObject& waypoint) {
  const engine::Template* t = GetRandomPrefab();
  if (!t) return;
  engine::SceneObject* car = world().instantiate(*t, waypoint.position(), waypoint.rotation());
  // A template that does not build has logged why.
  if (!car) return;
  instantiatedCar = car;
  AssignCurrentNode(waypoint);
  // A duration of zero or less skips the pause altogether.
  if (cooldownDuration > 0) {
    isOnCooldown = true;
    startRoutine(coolDown());
  }
}

engine::Routine AssignToParentByTag::coolDown() {
  co_await engine::waitSeconds(cooldownDuration);
  isOnCooldown = false;
}

const engine::Template* AssignToParentByTag::GetRandomPrefab() {
  if (carPrefabs.empty()) {
    log().error("No prefabs assigned to the carPrefabs array!");
    return nullptr;
  }
  // The index runs from 0 to size minus 1, so the empty list has to be turned away first.
  const auto& t =
      carPrefabs[static_cast<size_t>(world().random().below(static_cast<int>(carPrefabs.size())))];
  if (!t) log().error("AssignToParentByTag on '" + object().path() + "': an entry of carPrefabs is empty.");
  return t.get();
}

void AssignToParentByTag::AssignCurrentNode(engine::SceneObject& waypoint) {
  int node = ExtractNumberFromName(waypoint.name());
  engine::SceneObject* car = instantiatedCar.get();
  auto* traffic = car ? car->component<engine::TrafficCar>() : nullptr;
  if (!traffic) {
    log().warning("The car placed at waypoint '" + waypoint.name() + "' has no traffic car component.");
    return;
  }
  // The number in the waypoint's name becomes the car's node and the waypoint's parent becomes its
  // path, so a waypoint named with 12 under a route object starts the car at node 12 of that
  // route.
  traffic->currentNode = node;
  traffic->path = waypoint.parent();
  traffic->currentWay = waypoint.parent();
}

int AssignToParentByTag::ExtractNumberFromName(const std::string& name) {
  int n = engine::numberInName(name);
  if (n < 0) log().warning("No number found in waypoint name: " + name);
  return n;
}

void AssignToParentByTag::reflect(engine::ClassBuilder<AssignToParentByTag>& c) {
  c.field("carPrefabs", &AssignToParentByTag::carPrefabs)
      .field("cooldownDuration", &AssignToParentByTag::cooldownDuration)
      .field("instantiatedCar", &AssignToParentByTag::instantiatedCar)
      .field("isOnCooldown", &AssignToParentByTag::isOnCooldown);
}

}  // namespace game
