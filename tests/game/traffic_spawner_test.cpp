/*
 * Moves objects in and out of a trigger zone and checks what the zone's component creates, removes
 * and switches on or off. The Spawner fixture builds the map, and its moveTo helper both places an
 * object and runs physics, because a move has to be stepped before the zone reacts to it. Results
 * are then read from the tags in the world, from the zone's instantiatedCar and isOnCooldown, and
 * from the log. The cooldown given to the fixture decides whether a second waypoint can be served
 * right after the first.
 */
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/traffic_car.h"
#include "game/driving/assign_to_parent_by_tag.h"
#include "game/game_fixture.h"

namespace {

using engine::Vec3;

// The tag that cars() counts is on the root, while the collider is on the child tagged Bot. When
// such a car leaves the zone, it is therefore the child that the trigger meets, though the whole
// car has to go.
constexpr const char* kTrafficCar = R"({"format": 1, "root": {"name": "Traffic", "tag": "AIvehicle",
  "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "TrafficCar"}],
  "children": [{"name": "Body", "tag": "Bot", "components": [
    {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4.4]}]}]}})";
// It has neither a TrafficCar nor the AIvehicle tag, so cars() does not count it; a test has to
// look at instantiatedCar instead.
constexpr const char* kParkedCar = R"({"format": 1, "root": {"name": "Parked", "components": [
  {"type": "BoxCollider", "isTrigger": true, "size": [1.8, 1.4, 4.4]}]}})";

// A spawn zone at the origin, a path of waypoints far away (its cars are kinematic with no vehicle to drive,
// so they stay where they are placed rather than fall out of the zone), and a police car in its holder inside
// the zone.
struct Spawner {
  gametest::GameWorld w;
  game::AssignToParentByTag* zone = nullptr;

  // The prefabs text is spliced into the scene as raw JSON, so it must be a whole array such as
  // ["TrafficCar"] or []. The zone is 40 m wide and long, reaching 20 m each way from the origin:
  // waypoints at x = 100 start outside, the police car at (5, 0, 5) inside.
  explicit Spawner(const std::string& prefabs = R"(["TrafficCar"])", float cooldown = 5) {
    w.content->put("templates/TrafficCar.template", kTrafficCar);
    w.content->put("templates/ParkedCar.template", kParkedCar);
    w.open("Map", R"({"format": 1, "objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 10, 40]},
        {"type": "AssignToParentByTag", "carPrefabs": )" +
                      prefabs + R"(, "cooldownDuration": )" + std::to_string(cooldown) + R"(}]},
      {"name": "Route", "children": [
        {"name": "Waypoint 12", "tag": "Waypoint", "position": [100, 0, 0], "rotation": [0, 90, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Waypoint 13", "tag": "Waypoint", "position": [100, 0, 10],
         "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Node", "tag": "Waypoint", "position": [100, 0, 20],
         "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
      {"name": "Police", "children": [{"name": "Holder", "children": [
        {"name": "PoliceCar", "tag": "Cop", "position": [5, 0, 5],
         "components": [{"type": "BoxCollider", "size": [1.8, 1.4, 4.4]}]}]}]},
      {"name": "CopSpawn", "tag": "CopSpawner", "position": [-100, 0, 30], "rotation": [0, 180, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
    zone = w->findByPath("Zone")->component<game::AssignToParentByTag>();
  }
  engine::SceneObject* find(const char* path) { return w->findByPath(path); }
  // Brings an object into the zone (or takes it out) and plays the physics steps that notice it.
  void moveTo(engine::SceneObject* o, Vec3 at) {
    o->setPosition(at);
    // Two steps take 0.04 s in all, so a move uses up next to none of the 5 s cooldown.
    w->stepFrames(2, 0.02f);
  }
  size_t cars() { return w->findAllWithTag("AIvehicle").size(); }
};

TEST(AssignToParentByTag, WaypointNamesGiveTheNodeNumber) {
  struct Case {
    const char* name;
    int node;
    bool warned;
  };
  // The first run of digits counts: WP3_7 gives 3, not 7 or 37. 2147483647 is the largest 32-bit
  // int; one more no longer fits and is treated like a name without digits, with -1 and the same
  // warning.
  const Case cases[] = {{"Waypoint 12", 12, false}, {"WP3_7", 3, false},
                        {"007", 7, false},          {"Node", -1, true},
                        {"99999999999", -1, true},  {"2147483647", 2147483647, false},
                        {"2147483648", -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each name keeps the log free of warnings from earlier cases.
    Spawner s;
    EXPECT_EQ(s.zone->ExtractNumberFromName(c.name), c.node);
    EXPECT_EQ(s.w->log().contains(std::string("No number found in waypoint name: ") + c.name), c.warned);
  }
}

TEST(AssignToParentByTag, AWaypointEnteringGetsATrafficCarOnItsPath) {
  Spawner s;
  engine::SceneObject* wp = s.find("Route/Waypoint 12");
  s.moveTo(wp, {3, 0, 4});
  ASSERT_EQ(s.cars(), 1u);
  engine::SceneObject* car = s.zone->instantiatedCar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->parent(), nullptr) << "at the top of the scene";
  EXPECT_LT(Vec3::distance(car->position(), Vec3{3, 0, 4}), 0.5f);
  // The 90 degrees come from the waypoint's own rotation in the scene.
  EXPECT_NEAR(car->eulerAngles().y, 90, 0.01f);
  auto* traffic = car->component<engine::TrafficCar>();
  EXPECT_EQ(traffic->currentNode, 12);
  // The path is the waypoint's parent, not the waypoint itself.
  EXPECT_EQ(traffic->path.get(), s.find("Route"));
  EXPECT_EQ(traffic->currentWay.get(), s.find("Route"));
  EXPECT_TRUE(s.zone->isOnCooldown);

  // While the zone cools down a second waypoint gets nothing; after it, one more car.
  s.moveTo(s.find("Route/Waypoint 13"), {-3, 0, 4});
  EXPECT_EQ(s.cars(), 1u);
  // 5.5 s outlasts the default cooldown of 5 s.
  s.w->stepSeconds(5.5f, 0.1f);
  EXPECT_FALSE(s.zone->isOnCooldown);
  // The waypoint is still inside the zone from its refused visit, so it has to leave before it can
  // enter again.
  s.moveTo(s.find("Route/Waypoint 13"), {100, 0, 10});
  s.moveTo(s.find("Route/Waypoint 13"), {-3, 0, 4});
  EXPECT_EQ(s.cars(), 2u);
  EXPECT_EQ(s.zone->instantiatedCar->component<engine::TrafficCar>()->currentNode, 13);
}

TEST(AssignToParentByTag, WithoutCoolingDownTwoWaypointsWithinASecondBothGetACar) {
  Spawner s(R"(["TrafficCar"])", 0);
  s.moveTo(s.find("Route/Waypoint 12"), {3, 0, 4});
  // Together with the steps inside moveTo this keeps the second entry less than a second after the
  // first.
  s.w->step(0.5f);
  s.moveTo(s.find("Route/Waypoint 13"), {-3, 0, 4});
  EXPECT_EQ(s.cars(), 2u);
  // A waypoint name without a number still places the car, on node -1.
  s.moveTo(s.find("Route/Node"), {0, 0, -6});
  EXPECT_EQ(s.cars(), 3u);
  EXPECT_EQ(s.zone->instantiatedCar->component<engine::TrafficCar>()->currentNode, -1);
  EXPECT_TRUE(s.w->log().contains("No number found in waypoint name: Node"));
}

TEST(AssignToParentByTag, NoTemplatesOrATemplateWithoutTrafficCar) {
  Spawner empty("[]");
  empty.moveTo(empty.find("Route/Waypoint 12"), {3, 0, 4});
  EXPECT_TRUE(empty.w->log().contains("No prefabs assigned to the carPrefabs array!"));
  EXPECT_EQ(empty.zone->instantiatedCar.get(), nullptr);
  EXPECT_FALSE(empty.zone->isOnCooldown);

  Spawner parked(R"(["ParkedCar"])");
  parked.moveTo(parked.find("Route/Waypoint 12"), {3, 0, 4});
  ASSERT_NE(parked.zone->instantiatedCar.get(), nullptr);
  EXPECT_EQ(parked.zone->instantiatedCar->name(), "Parked");
  // The car without a TrafficCar is still placed and remembered; the only trace of the lack is
  // this one warning.
  EXPECT_EQ(parked.w->log().texts(engine::LogLevel::Warning).size(), 1u);
}

TEST(AssignToParentByTag, TrafficLeavingIsRemovedOnlyWhileTheMostRecentCarExists) {
  Spawner s(R"(["TrafficCar"])", 0);
  s.moveTo(s.find("Route/Waypoint 12"), {3, 0, 4});
  s.moveTo(s.find("Route/Waypoint 13"), {-3, 0, 4});
  ASSERT_EQ(s.cars(), 2u);
  engine::SceneObject* older = s.w->findAllWithTag("AIvehicle")[0];
  engine::SceneObject* recent = s.zone->instantiatedCar.get();
  // Guards the assumption that the first tagged object found is the older car.
  ASSERT_NE(older, recent);
  s.moveTo(older, {0, 0, 300});
  EXPECT_EQ(s.cars(), 1u) << "the older car left while the most recent one exists";

  Spawner t(R"(["TrafficCar"])", 0);
  t.moveTo(t.find("Route/Waypoint 12"), {3, 0, 4});
  t.moveTo(t.find("Route/Waypoint 13"), {-3, 0, 4});
  engine::SceneObject* first = t.w->findAllWithTag("AIvehicle")[0];
  t.w->destroy(t.zone->instantiatedCar.get());
  // The step lets the destruction take effect before the other car leaves. Two cars were made and
  // one destroyed, so a count of 1 at the end means the leaving car survived.
  t.w->step(0.02f);
  t.moveTo(first, {0, 0, 300});
  EXPECT_EQ(t.cars(), 1u) << "a Bot leaving after the most recent car was destroyed destroys nothing";
}

TEST(AssignToParentByTag, PoliceLeavingArePutAwayAndComeBackAtAPoliceSpawnPoint) {
  Spawner s;
  engine::SceneObject* cop = s.find("Police/Holder/PoliceCar");
  engine::SceneObject* holder = s.find("Police/Holder");
  // Nothing was put away yet: a spawn point entering switches nothing on.
  s.moveTo(s.find("CopSpawn"), {0, 0, -10});
  // Back outside, so that the later move counts as a new entry.
  s.moveTo(s.find("CopSpawn"), {-100, 0, 30});
  EXPECT_TRUE(holder->activeSelf());

  s.moveTo(cop, {60, 0, 0});
  // It is the car's parent that is switched off, and the car itself is moved below the ground.
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_EQ(cop->position(), (Vec3{0, -6.64f, 0}));
  EXPECT_EQ(s.cars(), 0u);

  s.moveTo(s.find("CopSpawn"), {0, 0, -10});
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_EQ(cop->position(), (Vec3{0, 0, -10}));
  EXPECT_NEAR(cop->eulerAngles().y, 180, 0.01f);
  EXPECT_TRUE(s.w->log().texts(engine::LogLevel::Error).empty());
}

}  // namespace
