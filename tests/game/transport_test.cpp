/*
 * Plays transport levels in a generated scene and checks how delivery, arrival and a lapsed
 * countdown change the panels, the stored progress and the player's money, then tests the line
 * that draws a planned route. Transport writes the preferences first and opens the scene second,
 * because the manager picks its level from them. Its helpers move the truck or trailer of the
 * current level and step the physics so that the trigger zones respond. Preferences are checked
 * both in memory and, through a second reader, as they stand on disk. PathScene is a separate,
 * smaller world for the route line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/vehicle_changer.h"
#include "game/driving/map_path_renderer.h"
#include "game/driving/transporting_manager.h"
#include "game/game_fixture.h"
#include "support/test_support.h"

namespace {

using engine::Vec3;

// Level n lies along z = 200 n: its truck (with the trailer hitched 8 m behind) at the start, the arrival
// zone 60 m ahead and the delivery zone beside the road at x = 20. The ground is solid, so the paths can be
// planned on it.
std::string transportScene(float countdown) {
  std::string levels;
  // For n = 2 the truck starts at z = 400 and both zones lie at z = 460. The levels are 200 m
  // apart, so no truck comes near another level's zones. Each one starts inactive, which lets a
  // test see which level the manager switched on.
  for (int n = 1; n <= 3; ++n) {
    std::string path = "Manager/Levels/" + std::to_string(n);
    std::string z = std::to_string(200 * n);
    std::string ahead = std::to_string(200 * n + 60);
    levels += (levels.empty() ? "" : ",") + std::string(R"({"name": ")") + std::to_string(n) +
              R"(", "active": false, "children": [
      {"name": "Truck", "tag": "Player", "position": [0, 0, )" +
              z + R"(], "components": [
        {"type": "RigidBody"}, {"type": "VehicleController"}, {"type": "NavAgent"},
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [2.5, 3, 6]}],
       "children": [{"name": "Trailer", "tag": "Trailer", "position": [0, 0, -8], "components": [
         {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [2.5, 3, 8]}]}]},
      {"name": "Script", "components": [{"type": "TransportLevelScript", "vehicleChanger": "Changer",
        "Canvas": "Dashboard", "Truck": ")" +
              path + R"(/Truck"}]},
      {"name": "Arrival", "position": [0, 0, )" +
              ahead + R"(], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]},
        {"type": "TruckParkTrigger", "transportingManager": "Manager", "SuccesUI": "UI/Arrived"}]},
      {"name": "Delivery", "position": [20, 0, )" +
              ahead + R"(], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 10]},
        {"type": "ParkTriggerTruck", "SuccessUI": "UI/Success", "transportingManager": "Manager",
         "rewardText": "UI/Success/Reward", "CountdownTime": )" +
              std::to_string(countdown) + R"(}]}]})";
  }
  // The panels start inactive and the reward text starts as "none", so a panel found active or a
  // changed text is the work of the components under test.
  return R"({"format": 1, "objects": [
    {"name": "Ground", "position": [0, -0.5, 400], "components": [
      {"type": "BoxCollider", "size": [80, 1, 800]}]},
    {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
    {"name": "Changer", "components": [{"type": "VehicleChanger", "currentIndex": 2}]},
    {"name": "FreeRoam", "children": [{"name": "Parked", "components": [{"type": "VehicleController"}]}]},
    {"name": "Manager", "components": [{"type": "TransportingManager", "LevelsContainer": "Manager/Levels",
      "CarsContainer": "FreeRoam", "successUI": "UI/Success", "ContinueButton": "UI/Success/Continue",
      "FailedUI": "UI/Failed", "CountdownText": "UI/Timer/Countdown", "TimerUI": "UI/Timer"}],
     "children": [{"name": "Levels", "children": [)" +
         levels + R"(]}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Timer", "active": false, "children": [{"name": "Countdown", "components": [{"type": "Label"}]}]},
      {"name": "Arrived", "active": false},
      {"name": "Failed", "active": false},
      {"name": "Success", "active": false, "children": [
        {"name": "Reward", "components": [{"type": "Label", "text": "none"}]},
        {"name": "Continue", "components": [{"type": "Button"}]}]}]}]})";
}

struct Transport {
  // Declared before the world, since the world's preferences file lies in this directory; the
  // directory is also destroyed after the world for the same reason.
  testing_support::TempDir dir;
  gametest::GameWorld w{engine::WorldConfig{.prefsFile = (dir.path() / "prefs").string()}};
  game::TransportingManager* manager = nullptr;

  // Preferences have to be in place before the scene opens. The keys are written after the mode,
  // and the flush gives stored() a known state on disk to compare with later.
  explicit Transport(std::initializer_list<std::pair<const char*, int>> keys, float countdown = 120,
                     int mode = 1) {
    w.prefs().setInt("TransportMode", mode);
    for (auto& [k, v] : keys) w.prefs().setInt(k, v);
    w.prefs().flush();
    w.open("Map", transportScene(countdown));
    manager = w->findByPath("Manager")->component<game::TransportingManager>();
  }
  engine::SceneObject* ui(const char* path) { return w->findByPath(std::string("UI/") + path); }
  std::string reward() { return ui("Success/Reward")->component<engine::Label>()->text; }
  engine::SceneObject* level(int n) { return w->findByPath("Manager/Levels/" + std::to_string(n)); }
  // Looks up the level that is current at the moment of the call, so a pointer kept from before a
  // level change belongs to the earlier level.
  engine::SceneObject* truck() { return level(manager->CurrentLevel)->childNamed("Truck"); }
  engine::SceneObject* trailer() { return truck()->childNamed("Trailer"); }
  Vec3 zone(const char* name) { return level(manager->CurrentLevel)->childNamed(name)->position(); }
  // Puts the truck's front into its arrival zone with the trailer behind it, outside the delivery zone.
  void arrive() {
    // The trailer follows 8 m behind as the truck's child and stays at x = 0, while the delivery
    // zone covers x = 17 to 23.
    truck()->setPosition(zone("Arrival"));
    w->stepFrames(3, 0.02f);
  }
  // Backs the trailer into the delivery zone, then out of it again.
  void deliver() {
    // Only the trailer is moved; the truck stays where it was.
    trailer()->setPosition(zone("Delivery"));
    w->stepFrames(3, 0.02f);
  }
  void undeliver() {
    // The zone reaches 5 m and the trailer 4 m from their centres along z, so 30 m back is well
    // clear of it.
    trailer()->setPosition(zone("Delivery") + Vec3{0, 0, -30});
    w->stepFrames(3, 0.02f);
  }
  // Reads the file through a separate Prefs object, so values that were set but not flushed do not
  // show. The result is def if the key is not on disk.
  int stored(const char* key, int def) {
    engine::Log log;
    engine::Prefs other(log, dir.path() / "prefs");
    other.load();
    return other.getInt(key, def);
  }
};

TEST(TransportingManager, DeliveringTheTrailerPaysTheLevelsRewardAndUnlocksTheNext) {
  struct Case {
    int level;
    int reachedBefore;  // 0: absent
    int reachedAfter;
    const char* reward;
  };
  // An absent count is taken as 1, so delivering level 1 raises it to 2. Replaying level 2 with 3
  // already reached leaves it at 3, and the last level still raises it to 4.
  const Case cases[] = {
      {1, 0, 2, "+ 1000$"}, {2, 2, 3, "+ 1500$"}, {2, 3, 3, "+ 1500$"}, {3, 3, 4, "+ 2000$"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", reached " + std::to_string(c.reachedBefore));
    Transport t({{"CurrentTransportLevel", c.level}, {"Money", 300}});
    // Set after the scene has opened, which works because the count is looked up on delivery. A
    // zero leaves the key absent.
    if (c.reachedBefore) t.w.prefs().setInt("TransportlevelReached", c.reachedBefore);
    t.w.prefs().flush();
    EXPECT_TRUE(t.w->log().contains("Activated level: " + std::to_string(c.level)));
    EXPECT_FALSE(t.w->findByPath("FreeRoam")->activeSelf());
    EXPECT_TRUE(t.ui("Timer")->activeSelf());
    t.arrive();
    EXPECT_FALSE(t.ui("Success")->activeSelf()) << "the truck alone wins nothing";
    t.deliver();
    EXPECT_TRUE(t.ui("Success")->activeSelf());
    EXPECT_EQ(t.reward(), c.reward);
    EXPECT_EQ(t.stored("TransportlevelReached", 1), c.reachedAfter) << "flushed at once";
    // The trailer leaves and comes back: the success step repeats, the count and the balance do not move.
    t.undeliver();
    t.deliver();
    EXPECT_EQ(t.w.prefs().getInt("TransportlevelReached", 1), c.reachedAfter);
    EXPECT_EQ(t.ui("Success/Continue")->activeSelf(), c.level != 3);

    // Gives 1000, 1500 and 2000 for levels 1 to 3, the same amounts as the reward texts in the
    // table.
    int reward = 500 * c.level + 500;
    if (c.level == 3) {
      // Continue is hidden on the last level, so its reward is paid as the panel first appears, once.
      t.w->stepFrames(10, 0.02f);
      EXPECT_EQ(t.w.prefs().getInt("Money"), 300 + reward);
      EXPECT_TRUE(t.w->log().contains("Player rewarded with 2000 money. Total money: 2300"));
      continue;
    }
    EXPECT_EQ(t.w.prefs().getInt("Money"), 300) << "paid on Continue";
    // Called directly in place of a click on Continue. For level 2 the balance goes from 300 to
    // 1800.
    t.manager->OnLevelCompleted();
    EXPECT_EQ(t.w.prefs().getInt("Money"), 300 + reward);
    EXPECT_TRUE(t.w->log().contains("Player rewarded with " + std::to_string(reward) +
                                    " money. Total money: " + std::to_string(300 + reward)));
    EXPECT_EQ(t.w.prefs().getInt("CurrentTransportLevel"), c.level + 1);
    // The disk still has the value flushed by the fixture, while the value in memory has already
    // moved on.
    EXPECT_EQ(t.stored("CurrentTransportLevel", 0), c.level) << "the next level is stored without a flush";
    EXPECT_FALSE(t.level(c.level)->activeSelf());
    EXPECT_TRUE(t.level(c.level + 1)->activeSelf());
    EXPECT_TRUE(t.manager->isCountingDown);
    t.w->step(0.5f);
    // Half a second into the new 120 s countdown 119.5 s are left; the text drops the fraction, so
    // it reads 01:59 and not 02:00.
    EXPECT_EQ(t.ui("Timer/Countdown")->component<engine::Label>()->text, "01:59");
  }
}

TEST(TransportingManager, TransportModeOffSwitchesTheManagerOff) {
  // No level key is given, so the zero read at the end shows that the manager stored no level
  // either.
  Transport t({}, 120, 0);
  EXPECT_FALSE(t.w->findByPath("Manager")->activeSelf());
  EXPECT_FALSE(t.manager->isCountingDown);
  EXPECT_FALSE(t.w->log().contains("Activated level"));
  EXPECT_EQ(t.w.prefs().getInt("CurrentTransportLevel", 0), 0);
}

TEST(TransportingManager, AMissingLevelIsReported) {
  // The scene has levels 1 to 3 only. The truck, trailer and zone helpers cannot be used here,
  // because they start from the current level's object.
  Transport t({{"CurrentTransportLevel", 7}});
  EXPECT_TRUE(t.w->log().contains("Level 7 not found in LevelsContainer!"));
  EXPECT_TRUE(t.ui("Failed")->activeSelf());
}

TEST(TruckParkTrigger, TheTrucksArrivalStopsTheCountdownAndShowsItsPanelOnly) {
  Transport t({{"Money", 300}});
  // Lets some time run off first, so the countdown is stopped midway rather than before it began.
  t.w->step(0.5f);
  t.arrive();
  EXPECT_TRUE(t.ui("Arrived")->activeSelf());
  EXPECT_FALSE(t.manager->isCountingDown);
  // Kept to compare after 5 more seconds: the remaining time must stand still, not just the flag
  // change.
  float left = t.manager->targetTime;
  t.w->stepSeconds(5, 0.25f);
  EXPECT_FLOAT_EQ(t.manager->targetTime, left);
  EXPECT_FALSE(t.ui("Success")->activeSelf());
  EXPECT_EQ(t.reward(), "none");
  EXPECT_EQ(t.stored("TransportlevelReached", 1), 1);
  EXPECT_EQ(t.w.prefs().getInt("TransportlevelReached", 1), 1);
  EXPECT_EQ(t.w.prefs().getInt("Money"), 300);

  // Another vehicle in the arrival zone is not the truck.
  Transport u({});
  // Same truck, same place, only without its Player tag: the arrival zone goes by the tag.
  u.truck()->setTag("Untagged");
  u.arrive();
  EXPECT_FALSE(u.ui("Arrived")->activeSelf());
  EXPECT_TRUE(u.manager->isCountingDown);
}

TEST(ParkTriggerTruck, AnAttemptEndsEitherInFailureOrInSuccessNeverBoth) {
  {
    SCOPED_TRACE("time runs out, then the trailer is delivered");
    Transport t({{"Money", 300}}, 5);
    // 24 steps of 0.25 s make 6 s, which is past the 5 s countdown.
    t.w->stepSeconds(6, 0.25f);
    ASSERT_TRUE(t.ui("Failed")->activeSelf());
    t.deliver();
    EXPECT_FALSE(t.ui("Success")->activeSelf());
    EXPECT_EQ(t.reward(), "none");
    // Here 1 is the default for an absent key, so a refused delivery has written no progress.
    EXPECT_EQ(t.stored("TransportlevelReached", 1), 1);
  }
  {
    SCOPED_TRACE("the trailer is delivered, then the time would run out");
    Transport t({}, 5);
    // Delivered without arriving first: success does not depend on the arrival zone. The three
    // steps use only 0.06 s of the 5 s, and the 6 s that follow would end in failure if the
    // countdown went on.
    t.deliver();
    t.w->stepSeconds(6, 0.25f);
    EXPECT_TRUE(t.ui("Success")->activeSelf());
    EXPECT_FALSE(t.ui("Failed")->activeSelf());
    EXPECT_EQ(t.stored("TransportlevelReached", 1), 2);
  }
}

TEST(TransportLevelScript, TheLevelsTruckBecomesEntryZeroAndTheDashboardsVehicle) {
  Transport t({{"CurrentTransportLevel", 2}});
  auto* truck = t.truck()->component<engine::VehicleController>();
  auto* changer = t.w->findByPath("Changer")->component<engine::VehicleChanger>();
  // Stops the test before entry 0 of an empty list would be read.
  ASSERT_FALSE(changer->vehicles.empty());
  EXPECT_EQ(changer->vehicles[0].get(), truck);
  // The scene sets the index to 2, so replacing entry 0 does not select it.
  EXPECT_EQ(changer->currentIndex, 2) << "the index is left as it was";
  EXPECT_EQ(t.w->findByPath("Dashboard")->component<engine::DashboardController>()->vehicle.get(), truck);
}

// A truck with a planning agent, a destination and a line on solid ground with one building in the way.
struct PathScene {
  gametest::GameWorld w;
  game::MapPathRenderer* renderer = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::SceneObject* truck = nullptr;
  engine::SceneObject* destination = nullptr;

  // The block covers z = 35 to 45 and x = -15 to 15, right between the truck at the origin and the
  // destination at z = 80, so a straight path is impossible. The material is stored in either
  // case, but the line refers to it only if withMaterial is set.
  explicit PathScene(bool withMaterial = false) {
    w.content->put("materials/Red.material", R"({"format": 1, "shader": "Standard", "color": [1, 0, 0]})");
    w.open("Map", std::string(R"({"format": 1, "objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
      {"name": "Block", "position": [0, 5, 40], "components": [{"type": "BoxCollider", "size": [30, 10, 10]}]},
      {"name": "Truck", "components": [{"type": "NavAgent"}]},
      {"name": "Destination", "position": [0, 0, 80]},
      {"name": "Line", "components": [{"type": "LineRenderer")") +
                      (withMaterial ? R"(, "material": "Red")" : "") + R"(},
        {"type": "MapPathRenderer", "truck": "Truck", "destination": "Destination", "navMeshAgent": "Truck",
         "lineRenderer": "Line"}]}]})");
    renderer = w->findByPath("Line")->component<game::MapPathRenderer>();
    line = w->findByPath("Line")->component<engine::LineRenderer>();
    truck = w->findByPath("Truck");
    destination = w->findByPath("Destination");
  }
};

TEST(MapPathRenderer, TheLineFollowsThePathUntilTheTruckIsWithinTheThreshold) {
  PathScene s;
  auto* agent = s.truck->component<engine::NavAgent>();
  // With both switched off the agent plans a path without moving or turning the truck.
  EXPECT_FALSE(agent->updatePosition);
  EXPECT_FALSE(agent->updateRotation);
  ASSERT_NE(s.line->material, nullptr);
  // A line without a material of its own is given one with this shader; one that has a material
  // keeps it, as the red scene shows.
  EXPECT_EQ(s.line->material->shader()->name, "Unlit/Color");
  PathScene red(true);
  EXPECT_EQ(red.line->material->name(), "Red");

  // Round the building: the line's points are the path's corners, in order.
  ASSERT_GE(s.line->points.size(), 3u);
  EXPECT_EQ(s.line->points, agent->path().corners);
  EXPECT_EQ(s.truck->position(), (Vec3{0, 0, 0})) << "the agent only plans";

  struct Case {
    float distance;
    bool line;
  };
  // The threshold is 5 m and is itself within range: at 5.0 the truck stands at z = 75 and the
  // line is empty, at 5.1 it is drawn. Going from 4 to 30 shows that a cleared line comes back.
  for (const Case c : {Case{5.0f, false}, Case{5.1f, true}, Case{4.0f, false}, Case{30.0f, true}}) {
    SCOPED_TRACE(c.distance);
    s.truck->setPosition({0, 0, 80 - c.distance});
    s.w->step(0.02f);
    EXPECT_EQ(!s.line->points.empty(), c.line);
    if (c.line) {
      EXPECT_EQ(s.line->points, agent->path().corners);
    }
  }
}

TEST(MapPathRenderer, WithoutACompletePathItWarnsEachFrameAndKeepsTheLastLine) {
  PathScene s;
  // A copy, since the line's own points are what must stay unchanged.
  std::vector<Vec3> drawn = s.line->points;
  ASSERT_FALSE(drawn.empty());
  s.destination->setPosition({0, 5, 40});  // inside the building
  s.w->stepFrames(3, 0.02f);
  // Three frames, three warnings: the search is tried again each frame and the message is not held
  // back after the first.
  EXPECT_EQ(s.w->log().count("No valid path found."), 3u);
  EXPECT_EQ(s.line->points, drawn);
  EXPECT_TRUE(s.w->log().texts(engine::LogLevel::Error).empty());

  s.renderer->SetLineColor({1, 0, 0, 1}, {0, 0, 1, 0.5f});
  EXPECT_EQ(s.line->startColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(s.line->endColor, (engine::Color{0, 0, 1, 0.5f}));
}

}  // namespace
