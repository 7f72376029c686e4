/*
 * Plays parking attempts in a headless world, from opening a level to its failure or its reward,
 * and checks the timer and angle helpers on their own. parkingScene writes the map, and Parking
 * stores the mode and level, opens the map and places the car in the volumes whose components act
 * on the panels and the ParkingManager. After each placement some physics steps must run before a
 * volume can react. The preferences are backed by a file in a temporary folder, so a test can tell
 * a flushed value from one that was merely set.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/vehicle_changer.h"
#include "game/driving/park_trigger.h"
#include "game/driving/parking_manager.h"
#include "game/driving/parking_timer.h"
#include "game/game_fixture.h"
#include "game/progress/mission_progress.h"
#include "support/test_support.h"

namespace {

using engine::Vec3;

// The Player tag is what the volumes and the car lookup go by. The box is 1.4 high around a centre
// at 0.7, so its underside is level with the vehicle's origin.
constexpr const char* kCarTemplate = R"({"format": 1, "root": {"name": "Car", "tag": "Player", "components": [
  {"type": "RigidBody"}, {"type": "VehicleController"},
  {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4.4]}]}})";

// Level n has its spawn at z = 100 n (far from every other bay) and its bay 20 m ahead of it. Levels 5 to 14
// have no object, so that a missing level can be tried.
std::string parkingScene(float countdown) {
  std::string levels;
  // Along z each level has its spawn, then the bay at 20, the obstacle at 40 and the hint volume
  // at 60. For level 3 these are 300, 320, 340 and 360, far enough apart that a car 4.4 long
  // touches one at a time.
  for (int n : {1, 2, 3, 4, 15}) {
    std::string path = "Manager/Levels/" + std::to_string(n);
    std::string z = std::to_string(100 * n);
    // The comma goes in front of each level but the first, because JSON allows none after the
    // last. Levels start inactive, so an active one was switched on by the manager.
    levels += (levels.empty() ? "" : ",") + std::string(R"({"name": ")") + std::to_string(n) +
              R"(", "active": false, "children": [
      {"name": "Spawn", "position": [0, 0, )" +
              z + R"(]},
      {"name": "Script", "components": [{"type": "ParkingLevelScript", "vehicleAssigner": "FreeRoam",
        "CarToSpawn": 0, "NonParkingSpawnPoint": "FreeRoam", "SpawnPoint": ")" +
              path + R"(/Spawn",
        "vehicleChanger": "Changer", "Canvas": "Dashboard"}]},
      {"name": "Obstacle", "position": [0, 0, )" +
              std::to_string(100 * n + 40) + R"(], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "ParkingCollision", "FailedUI": "UI/Failed"}]},
      {"name": "HintVolume", "position": [0, 0, )" +
              std::to_string(100 * n + 60) + R"(], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "GoForwardTrigger", "GoForwardUI": "UI/Hint"}]},
      {"name": "Bay", "position": [0, 0, )" +
              std::to_string(100 * n + 20) + R"(], "components": [
        {"type": "BoxCollider", "size": [1, 2, 1]},
        {"type": "ParkTrigger", "targetRotationY": -360, "rotationTolerance": 2, "GoForwardUI": "UI/Hint",
         "SuccessUI": "UI/Success", "parkingManager": "Manager", "rewardText": "UI/Success/Reward",
         "CountdownTime": )" +
              std::to_string(countdown) + R"(}]}]})";
  }
  // Timer, Hint, Failed and Success start hidden, so a visible panel was opened by the code under
  // test.
  return R"({"format": 1, "objects": [
    {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
    {"name": "Changer", "components": [{"type": "VehicleChanger"}]},
    {"name": "FreeRoam", "components": [{"type": "VehicleAssigner", "Cars": ["TestCar"]}]},
    {"name": "Manager", "components": [{"type": "ParkingManager", "LevelsContainer": "Manager/Levels",
      "successUI": "UI/Success", "ContinueButton": "UI/Success/Continue", "FailedUI": "UI/Failed",
      "CountdownText": "UI/Timer/Countdown", "TimerUI": "UI/Timer"}],
     "children": [{"name": "Levels", "children": [)" +
         levels + R"(]}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Timer", "active": false, "children": [{"name": "Countdown", "components": [{"type": "Label"}]}]},
      {"name": "Hint", "active": false},
      {"name": "Failed", "active": false},
      {"name": "Success", "active": false, "children": [
        {"name": "Reward", "components": [{"type": "Label"}]},
        {"name": "Continue", "components": [{"type": "Button"}]}]}]}]})";
}

struct Parking {
  // Declared before the world, so the folder is removed after the world that keeps its preferences
  // there has gone.
  testing_support::TempDir dir;
  gametest::GameWorld w{engine::WorldConfig{.prefsFile = (dir.path() / "prefs").string()}};
  game::ParkingManager* manager = nullptr;

  explicit Parking(std::initializer_list<std::pair<const char*, int>> keys, float countdown = 90) {
    w.content->put("templates/TestCar.template", kCarTemplate);
    // Mode and level are stored before the scene opens, because the manager picks its level and
    // the level brings its car during the opening.
    w.prefs().setInt("ParkingMode", 1);
    for (auto& [k, v] : keys) w.prefs().setInt(k, v);
    w.open("Map", parkingScene(countdown));
    manager = w->findActive("Manager")->component<game::ParkingManager>();
  }
  engine::SceneObject* ui(const char* path) { return w->findByPath(std::string("UI/") + path); }
  std::string countdown() { return w->findByPath("UI/Timer/Countdown")->component<engine::Label>()->text; }
  // Finds the car by its tag, so it returns null once a test has removed the tag. Such tests keep
  // the pointer and pass it to park or moveTo.
  engine::SceneObject* car() { return w->findWithTag("Player"); }
  // Places the level's car on its bay with a heading and plays a few physics steps.
  void park(float heading, engine::SceneObject* c = nullptr) {
    if (!c) c = car();
    // The place follows from the level being played: level 3 puts the car at z = 320, on its own
    // bay.
    c->setPosition({0, 0, 100.0f * static_cast<float>(manager->CurrentLevel) + 20});
    c->setEulerAngles({0, heading, 0});
    // Moving the car only sets its pose; the physics steps are what let the bay notice it.
    w->stepFrames(3, 0.02f);
  }
  // Drives the level's car into the volume `ahead` metres past its spawn and plays a few physics steps.
  void moveTo(float ahead, engine::SceneObject* c = nullptr) {
    (c ? c : car())->setPosition({0, 0, 100.0f * static_cast<float>(manager->CurrentLevel) + ahead});
    w->stepFrames(3, 0.02f);
  }
  // What another run would read from the store's file.
  int stored(const char* key, int def) {
    // A second store loads the file afresh, so it sees only what the world's store has flushed.
    engine::Log log;
    engine::Prefs other(log, dir.path() / "prefs");
    other.load();
    return other.getInt(key, def);
  }
};

TEST(ParkingManager, ActivatesTheStoredLevelByNameAndCountsItsTimeDown) {
  Parking p({});
  // No level was stored, so the start has to choose level 1 and write it down.
  EXPECT_EQ(p.w.prefs().getInt("CurrentParkingLevel", -1), 1);
  EXPECT_TRUE(p.w->log().contains("Activated level: 1"));
  EXPECT_TRUE(p.w->findByPath("Manager/Levels/1")->activeInHierarchy());
  EXPECT_TRUE(p.ui("Timer")->activeSelf());
  // The level's own vehicle stands at its spawn point and is the driven one.
  engine::SceneObject* car = p.car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->parent(), p.w->findByPath("Manager/Levels/1/Spawn"));
  auto* controller = car->component<engine::VehicleController>();
  auto* changer = p.w->findActive("Changer")->component<engine::VehicleChanger>();
  EXPECT_EQ(changer->current(), controller);
  EXPECT_EQ(p.w->findActive("Dashboard")->component<engine::DashboardController>()->vehicle.get(),
            controller);

  // Half a second of 90 leaves 89.5, and the label drops the fraction to show 01:29.
  p.w->step(0.5f);
  EXPECT_EQ(p.countdown(), "01:29");
  p.manager->targetTime = 59.5f;
  // A step of no length redraws the label without using up any time, so 59.5 shows as 00:59.
  p.w->step(0.0f);
  EXPECT_EQ(p.countdown(), "00:59");
  // Runs past the remaining 59.5 seconds, which must leave the label at zero and not below it.
  p.w->stepSeconds(60, 0.25f);
  EXPECT_EQ(p.countdown(), "00:00");
  EXPECT_TRUE(p.ui("Failed")->activeSelf());
  EXPECT_FALSE(p.manager->isCountingDown);
}

TEST(ParkingManager, AMissingLevelIsReportedAndItsCountdownEndsAtOnce) {
  // The scene has objects for levels 1 to 4 and 15 only, so 9 cannot be found. The attempt fails
  // while the scene opens, without a step.
  Parking p({{"CurrentParkingLevel", 9}});
  EXPECT_TRUE(p.w->log().contains("Level 9 not found in LevelsContainer!"));
  EXPECT_FALSE(p.w->log().contains("Activated level: 9"));
  EXPECT_EQ(p.manager->CurrentLevelObject.get(), nullptr);
  EXPECT_TRUE(p.ui("Failed")->activeSelf());
  EXPECT_EQ(p.countdown(), "00:00");
}

TEST(ParkingManager, ParkingRaisesTheReachedLevelOnceAndContinuePaysTheReward) {
  struct Case {
    int level;
    int reachedBefore;  // 0: absent
    int reachedAfter;
    const char* reward;
  };
  // The reward is 50 times the level plus 700, so level 3 pays 850. The reached level becomes the
  // finished level plus one unless it is already higher: 3 turns 1 into 4 but leaves 5 alone.
  const Case cases[] = {
      {1, 0, 2, "+ 750$"},
      {3, 1, 4, "+ 850$"},
      {3, 5, 5, "+ 850$"},
      {15, 15, 16, "+ 1450$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", reached " + std::to_string(c.reachedBefore));
    Parking p({{"CurrentParkingLevel", c.level}, {"Money", 300}});
    // Stored after the scene is open, so the value must be read when the car parks and not
    // remembered from the start.
    if (c.reachedBefore) p.w.prefs().setInt("ParkinglevelReached", c.reachedBefore);
    // Puts the starting values into the file, so a raised level found there later was flushed by
    // the parking itself.
    p.w.prefs().flush();
    p.park(0.0f);
    EXPECT_TRUE(p.ui("Success")->activeSelf());
    EXPECT_FALSE(p.ui("Hint")->activeSelf());
    EXPECT_EQ(p.ui("Success/Reward")->component<engine::Label>()->text, c.reward);
    EXPECT_EQ(p.stored("ParkinglevelReached", 1), c.reachedAfter) << "flushed at once";
    p.w->step(0.02f);
    EXPECT_FALSE(p.manager->isCountingDown);
    EXPECT_EQ(p.ui("Success/Continue")->activeSelf(), c.level != 15);

    if (c.level == 15) {
      // Continue is hidden on the last level, so its reward is paid as the panel appears, once.
      p.w->stepFrames(10, 0.02f);
      // Ten more steps with the panel open must not pay again: 300 plus 1450 stays 1750.
      EXPECT_EQ(p.w.prefs().getInt("Money"), 300 + 1450);
      EXPECT_TRUE(p.w->log().contains("Player rewarded with 1450 money. Total money: 1750"));
      continue;
    }
    p.w->step(0.5f);
    // Stands for a press of Continue: it pays the reward, stores the next level and swaps the
    // level objects.
    p.manager->OnLevelCompleted();
    int reward = 50 * c.level + 700;
    EXPECT_EQ(p.w.prefs().getInt("Money"), 300 + reward);
    EXPECT_TRUE(p.w->log().contains("Player rewarded with " + std::to_string(reward) +
                                    " money. Total money: " + std::to_string(300 + reward)));
    EXPECT_EQ(p.w.prefs().getInt("CurrentParkingLevel"), c.level + 1);
    EXPECT_FALSE(p.ui("Success")->activeSelf());
    EXPECT_FALSE(p.w->findByPath("Manager/Levels/" + std::to_string(c.level))->activeSelf());
    engine::SceneObject* next = p.w->findByPath("Manager/Levels/" + std::to_string(c.level + 1));
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(p.manager->isCountingDown);
    // The countdown starts again from 90, and a step of 0.02 already brings the label to 01:29.
    p.w->step(0.02f);
    EXPECT_EQ(p.countdown(), "01:29");
    // The next level brings its own vehicle, which the changer now drives.
    ASSERT_NE(p.car(), nullptr);
    // The car hangs below the spawn point, which hangs below the level, so two parents up is the
    // level itself.
    EXPECT_EQ(p.car()->parent()->parent(), next);
    EXPECT_EQ(p.w->findActive("Changer")->component<engine::VehicleChanger>()->current(),
              p.car()->component<engine::VehicleController>());
  }
}

TEST(ParkTrigger, HeadingsAreComparedWithinTheToleranceAroundTheCircle) {
  EXPECT_FLOAT_EQ(game::ParkTrigger::NormalizeAngle(-90), 270);
  EXPECT_FLOAT_EQ(game::ParkTrigger::NormalizeAngle(720), 0);
  // Adding 360 to so small a negative number rounds to exactly 360 in a float, which has to become
  // 0 to stay below 360.
  EXPECT_FLOAT_EQ(game::ParkTrigger::NormalizeAngle(-1e-6f), 0);
  struct Case {
    float target, heading;
    bool aligned;
  };
  // A difference of 0.5 still counts and 0.6 does not. Differences are taken the short way round:
  // 359.9 and 0.3 are 0.4 apart, and -89.6 is the same heading as 270.4.
  const Case cases[] = {{270, 270.4f, true}, {270, 270.6f, false}, {270, 269.5f, true},
                        {270, -89.6f, true}, {0, 359.8f, true},    {0, 0.4f, true},
                        {0, 359.4f, false},  {359.9f, 0.3f, true}, {90, 270.0f, false}};
  for (const auto& c : cases) {
    // This bay belongs to no scene and is never started, so the target is given already normalised
    // and the tolerance is the default one.
    game::ParkTrigger bay;
    bay.targetRotationY = c.target;
    EXPECT_EQ(bay.isAligned(c.heading), c.aligned) << c.target << " vs " << c.heading;
  }
}

TEST(ParkTrigger, AMisalignedVehicleOrAnotherTagDoesNotPark) {
  Parking p({});
  // The heading is 10 degrees off. This failed try does not use up the bay, since the same car
  // turned to 358.5 on the same spot parks below.
  p.park(10.0f);
  EXPECT_FALSE(p.ui("Success")->activeSelf());
  // The bay is drawn at -360 and normalised to 0 when it starts; 358.5 lies within its tolerance of 2.
  p.park(358.5f);
  EXPECT_TRUE(p.ui("Success")->activeSelf());

  // A fresh world is needed because the first one already counts as parked.
  Parking q({});
  engine::SceneObject* car = q.car();
  car->setTag("Untagged");
  // The car is handed over, since it can no longer be found by its tag.
  q.park(0.0f, car);
  EXPECT_FALSE(q.ui("Success")->activeSelf());
  EXPECT_EQ(q.w.prefs().getInt("ParkinglevelReached", 1), 1);
}

TEST(ParkingManager, AnAttemptEndsEitherInFailureOrInSuccessNeverBoth) {
  struct Case {
    const char* name;
    const char* first;  // "time", "obstacle" or "park"
    const char* then;
    bool succeeded;
  };
  const Case cases[] = {
      {"time runs out, then the player parks", "time", "park", false},
      {"an obstacle is hit, then the player parks", "obstacle", "park", false},
      {"the player parks, then the time runs out", "park", "time", true},
      {"the player parks, then hits an obstacle", "park", "obstacle", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A countdown of 5 seconds lets the 6 seconds of the "time" step run it out.
    Parking p({{"Money", 300}}, 5);
    p.w.prefs().flush();
    // The steps are turned into std::string so that the comparisons below look at the text and not
    // at pointers.
    for (const std::string step : {c.first, c.then}) {
      if (step == "time") p.w->stepSeconds(6, 0.25f);
      if (step == "obstacle") p.moveTo(40);
      if (step == "park") p.park(0.0f);
    }
    // Some further steps give a late second outcome the chance to show itself.
    p.w->stepFrames(3, 0.02f);
    EXPECT_EQ(p.ui("Success")->activeSelf(), c.succeeded);
    EXPECT_EQ(p.ui("Failed")->activeSelf(), !c.succeeded);
    // Checks the file and the store in memory, because a failed attempt may not raise the level in
    // either.
    EXPECT_EQ(p.stored("ParkinglevelReached", 1), c.succeeded ? 2 : 1);
    EXPECT_EQ(p.w.prefs().getInt("ParkinglevelReached", 1), c.succeeded ? 2 : 1);
  }
}

TEST(ParkingLevelScript, AVehicleTemplateThatDoesNotBuildOrHasNoControllerIsReported) {
  struct Case {
    const char* name;
    const char* car;
    const char* error;
  };
  const Case cases[] = {
      {"a field of the wrong type",
       R"({"format": 1, "root": {"name": "Car", "components": [{"type": "MeshRenderer", "mesh": 42}]}})",
       "test:templates/TestCar.template: Car: MeshRenderer.mesh: expected a text, found a number"},
      {"no vehicle controller", R"({"format": 1, "root": {"name": "Car", "tag": "Player"}})",
       "ParkingLevelScript on 'Script': the vehicle template 'TestCar' has no vehicle controller."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gametest::GameWorld w;
    // Builds its own world, since the Parking helper would put a working template under this name.
    w.content->put("templates/TestCar.template", c.car);
    w.prefs().setInt("ParkingMode", 1);
    w.open("Map", parkingScene(90));
    EXPECT_TRUE(w->log().contains(c.error)) << w->log().texts(engine::LogLevel::Error).front();
    // A car that cannot be driven must not be handed to the changer, while the level itself stays
    // active and keeps running.
    auto* changer = w->findActive("Changer")->component<engine::VehicleChanger>();
    EXPECT_EQ(changer->current(), nullptr);
    w->stepFrames(3, 0.02f);
    EXPECT_TRUE(w->findByPath("Manager/Levels/1")->activeInHierarchy());
  }
}

TEST(ParkingCollision, AnObstacleFailsTheAttemptAndTheHintVolumeShowsTheHint) {
  Parking p({});
  // The hint volume shows its panel without ending the attempt.
  p.moveTo(60);
  EXPECT_TRUE(p.ui("Hint")->activeSelf());
  EXPECT_FALSE(p.ui("Failed")->activeSelf());
  // Only the player's vehicle counts.
  engine::SceneObject* car = p.car();
  car->setTag("Untagged");
  p.moveTo(40, car);
  EXPECT_FALSE(p.ui("Failed")->activeSelf());
  car->setTag("Player");
  // The car stood in the obstacle when its tag came back. Going to the spawn first makes the next
  // move a new entry.
  p.moveTo(0);
  p.moveTo(40);
  EXPECT_TRUE(p.ui("Failed")->activeSelf());
}

TEST(MissionProgress, CountdownShowsWholeMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Fractions are cut off and not rounded, so 59.5 shows as 00:59. A negative time shows as zero,
  // and minutes take two digits, as in 10:00.
  const Case cases[] = {{90, "01:30"}, {59.5f, "00:59"}, {0.4f, "00:00"}, {-2, "00:00"}, {600, "10:00"}};
  for (const auto& c : cases) EXPECT_EQ(game::countdownText(c.seconds), c.text) << c.seconds;
}

TEST(ParkingTimer, CountsDownOnItsLabelAndTellsItsSubscribersOnce) {
  gametest::GameWorld w;
  w.open("Timer", R"({"format": 1, "objects": [
    {"name": "Label", "components": [{"type": "Label"}]},
    {"name": "Timer", "components": [{"type": "ParkingTimer", "timerText": "Label"}]}]})");
  auto* timer = w->findActive("Timer")->component<game::ParkingTimer>();
  auto* label = w->findActive("Label")->component<engine::Label>();
  int ends = 0;
  timer->OnTimerEnd.add([&] { ++ends; });
  // One frame later 59.98 seconds are left, which is shown as 00:59.
  timer->StartTimer(60);
  w->step(1.0f / 60);
  EXPECT_EQ(label->text, "00:59");
  // Many steps follow the moment the time runs out, yet the subscriber may be called only once.
  w->stepSeconds(61, 0.25f);
  EXPECT_EQ(label->text, "00:00");
  EXPECT_EQ(ends, 1);
  // The message at the end is the only information line, so starting the timer logs none.
  EXPECT_EQ(w->log().texts(engine::LogLevel::Info).size(), 1u);
  EXPECT_TRUE(w->log().contains("Timer has ended!"));
}

}  // namespace
