/*
 * Plays the police features in a small map and checks what they leave in the scene, the
 * preferences and the game's time scale: the speed trap, the paying speed gate, the tax volume,
 * the siren and the timed chase. The Chase fixture writes the map, loads it and moves the player's
 * car into one trigger volume at a time. Chase mode is carried between scenes by a stored key, so
 * the later tests follow it through retry, win, catch and the ways back to the menu. The fixture
 * leaves the scene loaded but not started, so a test steps frames before it acts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/old_ai_car.h"
#include "engine/old_car_controller.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/driving/police_chase.h"
#include "game/driving/speed_chaser.h"
#include "game/driving/speed_trap.h"
#include "game/game_fixture.h"
#include "game/garage/load_scene_by_name.h"
#include "support/test_support.h"

namespace {

using engine::Vec3;

// The player's car stands far from every volume; the trap, the gate, the tax volume and the police catcher
// lie far apart along z. The vehicle controller is off and the bodies are kinematic, so that only the
// velocity a test sets is read: neither gravity nor the tyres change it between two steps. The map's police
// switch comes after the chase in the file, so that only the start order puts the chase's switch last.
std::string chaseScene(int chaseModeSetting) {
  // The chase setting is spliced into the text, so one map serves with the chase on or off. The
  // timer, the panels, the police container and the catcher's parent start inactive, so whatever a
  // test finds on was switched on by the game.
  return R"({"format": 1, "objects": [
    {"name": "Car", "tag": "Player", "position": [0, 0, -500], "components": [
      {"type": "RigidBody", "isKinematic": true}, {"type": "VehicleController", "enabled": false}, {"type": "OldCarController"},
      {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4.4]}]},
    {"name": "Police", "position": [500, 0, 0], "components": [
      {"type": "RigidBody", "isKinematic": true}, {"type": "OldCarController"}, {"type": "OldAiCar"},
      {"type": "AudioSource", "clip": "Siren", "loop": true},
      {"type": "PoliceSirenAudio", "PoliceCarController": "Police", "PoliceSiren": "Police"}],
     "children": [{"name": "Siren", "active": false}, {"name": "Red", "active": false},
                  {"name": "Blue", "active": false}]},
    {"name": "Trap", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [20, 10, 200]},
      {"type": "SpeedTriggerScript", "Police1": "Police", "Siren1": "Police/Siren", "RedLight": "Police/Red",
       "BlueLight": "Police/Blue", "WantedText": "UI/Wanted", "SpeedLimit": 36}]},
    {"name": "Gate", "position": [0, 0, 1000], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 2]},
      {"type": "SpeedChaser", "FasterUI": "UI/Faster", "Text": "UI/Faster/Text"}]},
    {"name": "Tax", "position": [0, 0, 2000], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]}, {"type": "PoliceTaxTrigger"}]},
    {"name": "Chase", "components": [{"type": "PoliceChase", "ChaseMode": )" +
         std::to_string(chaseModeSetting) + R"(, "ChaseAssets": "ChaseAssets",
      "PoliceContainer": "PoliceContainer", "TimerObj": "UI/Timer"}]},
    {"name": "Loader", "components": [{"type": "PrefsLoader", "PoliceContainer": "PoliceContainer"}]},
    {"name": "PoliceContainer", "active": false},
    {"name": "MenuButton", "components": [{"type": "LoadSceneByName", "SceneName": "MainMenu"}]},
    {"name": "ChaseAssets", "active": false, "children": [
      {"name": "Catcher", "position": [0, 0, 3000], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
        {"type": "PoliceTrigger", "FailedUI": "UI/Failed", "Timer": "UI/Timer"}]}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Timer", "active": false, "components": [{"type": "Label"},
        {"type": "CountdownTimer", "CountdownText": "UI/Timer", "WinUI": "UI/Win", "ChaseAssets": "ChaseAssets"}]},
      {"name": "Win", "active": false},
      {"name": "Failed", "active": false},
      {"name": "Wanted", "active": false},
      {"name": "Faster", "active": false, "children": [{"name": "Text", "components": [{"type": "Label"}]}]}]}]})";
}

// The smallest float speed in m/s whose reading in km/h (× 3.6) is at least kmh, so that a table can name
// the reading itself.
float mpsReading(float kmh) {
  // The division can round down, so that multiplying by 3.6 again lands just under the wanted
  // reading. A case at exactly 250 would then miss the limit; the loop climbs one float at a time
  // until the reading is reached. It expects a positive speed, and callers add the sign for
  // reversing.
  float v = kmh / 3.6f;
  while (v * 3.6f < kmh) v = std::nextafter(v, 1e9f);
  return v;
}

// The temporary directory is declared before the world, so it exists before the world is given its
// preferences file and is removed after the world is gone.
struct Chase {
  testing_support::TempDir dir;
  gametest::GameWorld w{engine::WorldConfig{.prefsFile = (dir.path() / "prefs").string()}};

  explicit Chase(std::initializer_list<std::pair<const char*, int>> keys, int chaseModeSetting = 0,
                 const char* scene = "Demo") {
    // Keys are stored before the scene is loaded, because the chase and the police switch decide
    // by them when they start.
    for (auto& [k, v] : keys) w.prefs().setInt(k, v);
    w.content->put("clips/Siren.clip", R"({"format": 1, "duration": 5})");
    // Demo and MainMenu are written whatever scene is opened, since a retry loads the first and
    // leaving a chase loads the second.
    w.content->put("scenes/Demo.scene", chaseScene(chaseModeSetting));
    w.content->put("scenes/MainMenu.scene", R"({"format": 1, "objects": [{"name": "Menu"}]})");
    w.content->put(std::string("scenes/") + scene + ".scene", chaseScene(chaseModeSetting));
    w->loadScene(scene);
    // The swap happens at the end of this frame; the scene starts in the next one.
    w->step(0);
  }
  // Looks the object up at each call. Loading a scene replaces its objects, so a pointer taken
  // before a load must not be used after it.
  engine::SceneObject* at(const char* path) { return w->findByPath(path); }
  // A path that leads nowhere reads as off. The object's own switch is read, not its parents', so
  // a child of an inactive object can still read as on.
  bool on(const char* path) {
    engine::SceneObject* o = at(path);
    return o && o->activeSelf();
  }
  engine::SceneObject* car() { return w->findWithTag("Player"); }
  engine::RigidBody* body(const char* name) { return w->findByPath(name)->component<engine::RigidBody>(); }
  std::string label(const char* path) { return at(path)->component<engine::Label>()->text; }
  engine::OldAiCar* police() { return at("Police")->component<engine::OldAiCar>(); }
  // This and clear() are not opposites: with some lights on and others off both are false, so a
  // test should ask for the state that it expects.
  bool wanted() {
    return on("Police/Siren") && on("Police/Red") && on("Police/Blue") && on("UI/Wanted") &&
           police()->getTargetTag() == "Player";
  }
  bool clear() {
    return !on("Police/Siren") && !on("Police/Red") && !on("Police/Blue") && !on("UI/Wanted") &&
           police()->getTargetTag() == "Nothing";
  }
  // Places the player's car at z, driving along +z at a speed that reads kmh, and plays a few steps.
  void drive(float z, float kmh) {
    car()->setPosition({0, 0, z});
    body("Car")->velocity = {0, 0, mpsReading(kmh)};
    // By game time, so that physics steps run under a slowed game too.
    w->stepSeconds(0.06f, 0.02f);
  }
  // Returns the car to its starting place and steps long enough for the exit to register. It
  // serves for leaving the tax volume as well.
  void leaveTrap() {
    car()->setPosition({0, 0, -500});
    body("Car")->velocity = {};
    w->stepSeconds(0.06f, 0.02f);
  }
};

TEST(SpeedChaser, PaysFromTwoHundredAndFiftyOncePerVisitAndOtherwiseNamesTheMinimum) {
  struct Case {
    float kmh;
    bool paid;
  };
  // The limit itself pays and 249.9 does not, and the sign of the speed makes no difference.
  for (const Case& c : {Case{250.0f, true}, Case{249.9f, false}, Case{-250.0f, true}}) {
    SCOPED_TRACE(c.kmh);
    Chase ch({{"Money", 3000}});
    ch.w->stepFrames(2, 0.02f);
    ch.car()->setPosition({0, 0, 1000});
    // Backwards at speed counts too: the gate reads the forward speed without its sign.
    ch.body("Car")->velocity = {0, 0, c.kmh < 0 ? -mpsReading(-c.kmh) : mpsReading(c.kmh)};
    ch.w->stepFrames(2, 0.02f);
    EXPECT_TRUE(ch.on("UI/Faster"));
    EXPECT_EQ(ch.label("UI/Faster/Text"), c.paid ? "+1000" : "MINIMUM SPEED REQUIRED IS 250 KM/H");
    EXPECT_EQ(ch.w.prefs().getInt("Money"), c.paid ? 4000 : 3000);
    // A gate that has paid switches itself off, which is what keeps it from paying twice; one that
    // has refused stays on for another try.
    EXPECT_EQ(ch.on("Gate"), !c.paid);
    // A second pass pays no more.
    ch.car()->setPosition({0, 0, 0 - 500});
    // These frames outside the gate end the first visit, so the return counts as a new entry.
    ch.w->stepFrames(2, 0.02f);
    ch.car()->setPosition({0, 0, 1000});
    ch.body("Car")->velocity = {0, 0, mpsReading(300)};
    ch.w->stepFrames(2, 0.02f);
    // Both kinds of case end at 4000: a gate that paid is off and adds nothing, while one that
    // refused pays its first 1000 for the pass at 300.
    EXPECT_EQ(ch.w.prefs().getInt("Money"), 4000);
  }
}

TEST(SpeedChaser, AnAbsentBalanceReadsZero) {
  Chase ch({});
  ch.w->stepFrames(2, 0.02f);
  ch.drive(1000, 260);
  // The default of -1 shows that a balance was really written: 0 + 1000.
  EXPECT_EQ(ch.w.prefs().getInt("Money", -1), 1000);
}

TEST(SpeedTriggerScript, OnlyASpeedAboveTheLimitMakesThePlayerWanted) {
  struct Case {
    float kmh;
    bool wanted;
  };
  // The trap's limit is 36, and a reading equal to it is still allowed.
  for (const Case& c : {Case{36.0f, false}, Case{37.0f, true}}) {
    SCOPED_TRACE(c.kmh);
    Chase ch({});
    ch.w->stepFrames(2, 0.02f);
    ch.drive(0, c.kmh);
    // Confirms that the car really reads the speed of the case; otherwise the 36 case could pass
    // merely because the car was slower.
    EXPECT_EQ(ch.car()->component<engine::OldCarController>()->speedKmh() >= c.kmh, true);
    EXPECT_EQ(ch.wanted(), c.wanted);
    if (!c.wanted) {
      // A false wanted() could also mean a half-raised alarm, so the police car's target is
      // checked by itself.
      EXPECT_EQ(ch.police()->getTargetTag(), "Nothing");
    }
  }
}

TEST(SpeedTriggerScript, TheChaseIsCalledOffFifteenSecondsOfGameTimeAfterTheLastExit) {
  // At a tenth of the speed the same 15 s of game time must pass, so the countdown may not run on
  // real time.
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    Chase ch({});
    ch.w->stepFrames(2, 0.02f);
    ch.w->time().setTimeScale(scale);
    ch.drive(0, 80);
    ASSERT_TRUE(ch.wanted());
    ch.leaveTrap();
    // Leaving took up to 0.06 s, so this ends at most 14.86 s after the exit, and the next 0.4 s
    // carry it past 15.
    ch.w->stepSeconds(14.8f, 0.05f);
    EXPECT_TRUE(ch.wanted()) << "still chased before 15 s";
    ch.w->stepSeconds(0.4f, 0.05f);
    EXPECT_TRUE(ch.clear());
    EXPECT_FALSE(ch.at("Trap")->component<game::SpeedTriggerScript>()->isCountingDown);
  }
}

TEST(SpeedTriggerScript, ANewExitRestartsTheOneCountdown) {
  Chase ch({});
  ch.w->stepFrames(2, 0.02f);
  ch.drive(0, 80);
  ch.leaveTrap();
  ch.w->stepSeconds(10.2f, 0.05f);
  // Back in slowly and out again: the earlier chain would call the chase off 5 s from here.
  ch.drive(0, 20);
  // 20 km/h is under the limit of 36, so this entry raises no alarm of its own: the player is
  // still wanted from the first pass.
  ASSERT_TRUE(ch.wanted());
  ch.leaveTrap();
  // By the end of this wait about 25 s have passed since the first exit, so its countdown would
  // have ended long ago had the second exit not replaced it.
  ch.w->stepSeconds(14.8f, 0.05f);
  EXPECT_TRUE(ch.wanted());
  ch.w->stepSeconds(0.4f, 0.05f);
  EXPECT_TRUE(ch.clear());
}

TEST(PoliceTaxTrigger, EnteringAgainWhileItCountsRunsOneCountdown) {
  Chase ch({});
  ch.w->stepFrames(2, 0.02f);
  auto* tax = ch.at("Tax")->component<game::PoliceTaxTrigger>();
  ch.drive(2000, 0);
  ch.leaveTrap();
  ch.w->stepSeconds(5.1f, 0.05f);
  ch.drive(2000, 0);
  EXPECT_TRUE(tax->isCountingDown);
  // With 10 left and about 10.3 s of play still to come, the count has to fall by one a second and
  // end at 0. The extra fraction makes sure that the last step has run.
  EXPECT_EQ(tax->timeRemaining, 10);
  ch.leaveTrap();
  ch.w->stepSeconds(10.2f, 0.05f);
  EXPECT_FALSE(tax->isCountingDown);
  EXPECT_EQ(tax->timeRemaining, 0);
  EXPECT_TRUE(ch.clear()) << "the tax volume touches nothing else";
}

TEST(PoliceSirenAudio, PlaysFromTenKilometresPerHour) {
  Chase ch({});
  ch.w->stepFrames(2, 0.02f);
  auto* siren = ch.at("Police")->component<engine::AudioSource>();
  struct Case {
    float kmh;
    bool playing;
  };
  uint64_t plays = 0;
  // The cases share one world and build on each other: the siren starts at 10, goes on at 50 and
  // has to stop when the speed drops under 10 again.
  for (const Case& c : {Case{9.9f, false}, Case{10.0f, true}, Case{50.0f, true}, Case{9.9f, false}}) {
    SCOPED_TRACE(c.kmh);
    ch.body("Police")->velocity = {0, 0, mpsReading(c.kmh)};
    ch.w->step(0.02f);
    EXPECT_EQ(siren->isPlaying(), c.playing);
    if (c.playing && plays == 0) plays = siren->playCount();
  }
  EXPECT_EQ(plays, 1u) << "a running siren is left running";
}

TEST(PoliceChase, TheCountdownShowsNinetyFirstAndTheWinPanelInTheFrameItReachesZero) {
  Chase ch({}, 1);
  // A step of 0.25 is exact in binary, so the countdown gathers no rounding error and the labels
  // can be compared as text.
  ch.w->step(0.25f);
  EXPECT_TRUE(ch.on("ChaseAssets"));
  EXPECT_TRUE(ch.on("UI/Timer"));
  EXPECT_EQ(ch.label("UI/Timer"), "90");
  ch.w->step(0.25f);
  EXPECT_EQ(ch.label("UI/Timer"), "89.75");
  // The label shows the time before the frame's own step is taken off. After 359 frames it reads
  // 0.5 while 0.25 is left, and frame 360 brings it to zero, as 360 * 0.25 = 90.
  ch.w->stepFrames(357, 0.25f);
  EXPECT_FALSE(ch.on("UI/Win"));
  EXPECT_EQ(ch.label("UI/Timer"), "0.5");
  ch.w->step(0.25f);
  EXPECT_TRUE(ch.on("UI/Win"));
  EXPECT_FALSE(ch.on("ChaseAssets"));
  // Winning removes the timer object altogether, where the chase assets are merely switched off.
  EXPECT_EQ(ch.at("UI/Timer"), nullptr);
  EXPECT_TRUE(ch.w->findByPath("ChaseAssets/Catcher") == nullptr ||
              !ch.at("ChaseAssets")->activeInHierarchy());
}

TEST(PoliceChase, ACatchSlowsTheGameAndNoWinFollowsThenQuitOpensTheMenuAtNormalSpeed) {
  // The map's own setting is 0 here, so it is the stored key that turns the chase on.
  Chase ch({{"ChaseMode", 1}, {"Money", 700}});
  ch.w->stepFrames(2, 0.02f);
  ch.drive(3000, 0);
  EXPECT_TRUE(ch.on("UI/Failed"));
  EXPECT_FLOAT_EQ(ch.w->time().timeScale(), 0.1f);
  EXPECT_EQ(ch.at("UI/Timer"), nullptr);
  // 95 s is longer than the whole countdown of 90, so a timer that had survived the catch would
  // have shown the win panel by now.
  ch.w->stepSeconds(95, 0.25f);
  EXPECT_FALSE(ch.on("UI/Win"));
  ch.at("Chase")->component<game::PoliceChase>()->Quit();
  // The new scene comes in at the end of a frame and starts in the next, so a few frames pass
  // before the menu is checked.
  ch.w->stepFrames(3, 0.02f);
  EXPECT_EQ(ch.w->activeSceneName(), "MainMenu");
  EXPECT_FLOAT_EQ(ch.w->time().timeScale(), 1.0f);
  EXPECT_FALSE(ch.w.prefs().hasKey("ChaseMode"));
  EXPECT_EQ(ch.w.prefs().getInt("Money"), 700) << "a caught player is not paid";
}

TEST(PoliceChase, APoliceCarReachingThePlayerAfterTheWinChangesNothing) {
  Chase ch({{"ChaseMode", 1}});
  ch.w->stepFrames(2, 0.02f);
  // Shortens the countdown so that a single step of 0.02 s wins the chase.
  ch.at("UI/Timer")->component<game::CountdownTimer>()->targetTime = 0.01f;
  ch.w->step(0.02f);
  ASSERT_TRUE(ch.on("UI/Win"));
  // Whatever switches the catcher on again after the win.
  ch.at("ChaseAssets")->setActive(true);
  ch.drive(3000, 0);
  EXPECT_FALSE(ch.on("UI/Failed"));
  EXPECT_FLOAT_EQ(ch.w->time().timeScale(), 1.0f);
}

TEST(PoliceChase, RetryStartsTheChaseInASceneWhoseSettingIsOffAndLeavingEndsChaseMode) {
  Chase ch({{"Police", 1}}, 0);
  ch.w->stepFrames(2, 0.02f);
  EXPECT_FALSE(ch.on("ChaseAssets"));
  EXPECT_FALSE(ch.on("UI/Timer"));
  EXPECT_TRUE(ch.on("PoliceContainer")) << "left as the map's police switch set it";
  // Sets up the slowed game that a catch leaves behind, which a retry has to undo.
  ch.w->time().setTimeScale(0.1f);
  ch.at("Chase")->component<game::PoliceChase>()->Retry();
  // The key must be stored before the scene loads again: it is what overrides the map's setting of
  // 0 at the next start.
  EXPECT_EQ(ch.w.prefs().getInt("ChaseMode"), 1);
  EXPECT_FLOAT_EQ(ch.w->time().timeScale(), 1.0f);
  ch.w->stepFrames(3, 0.02f);
  EXPECT_EQ(ch.w->activeSceneName(), "Demo");
  EXPECT_TRUE(ch.on("ChaseAssets"));
  EXPECT_TRUE(ch.on("UI/Timer"));
  EXPECT_FALSE(ch.on("PoliceContainer")) << "the chase's switch comes after the map's";

  ch.at("Chase")->component<game::PoliceChase>()->Quit();
  ch.w->stepFrames(3, 0.02f);
  // Quitting has removed the key, so this visit finds nothing but the map's own 0.
  ch.w->loadScene("Demo");
  ch.w->stepFrames(2, 0.02f);
  EXPECT_FALSE(ch.on("UI/Timer")) << "a later visit follows the scene's own setting";
}

TEST(PoliceChase, HoweverARetriedChaseIsLeftEveryMapFollowsItsOwnSettingAgain) {
  struct Case {
    const char* way;
    // The lambdas capture nothing, so they fit a plain function pointer, and each is given the
    // world of its own case.
    void (*leave)(engine::World&);
  };
  const Case cases[] = {
      {"Continue",
       [](engine::World& w) { w.findByPath("Chase")->component<game::PoliceChase>()->Continue(); }},
      {"Quit", [](engine::World& w) { w.findByPath("Chase")->component<game::PoliceChase>()->Quit(); }},
      {"the map's menu button",
       [](engine::World& w) { w.findByPath("MenuButton")->component<game::LoadSceneByName>()->OpenScene(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // A free-roam map and the chase map, whose own settings are 0 and 1, and the menu that the maps lead to.
    Chase ch({}, 0, "Scene_Day");
    // Replaces the Demo map that the fixture wrote with setting 0. This has to happen before the
    // retry loads it, while Scene_Day, already loaded, keeps its 0.
    ch.w.content->put("scenes/Demo.scene", chaseScene(1));
    ch.w.content->put(
        "scenes/MainMenu.scene",
        R"({"format": 1, "objects": [{"name": "Menu", "components": [{"type": "MainMenu"}]}]})");
    ch.w->stepFrames(2, 0.02f);
    ASSERT_FALSE(ch.on("UI/Timer"));
    ch.at("Chase")->component<game::PoliceChase>()->Retry();
    ch.w->stepFrames(3, 0.02f);
    ASSERT_EQ(ch.w->activeSceneName(), "Demo") << "a retry always opens the chase map";
    ASSERT_TRUE(ch.on("UI/Timer"));

    c.leave(*ch.w);
    ch.w->stepFrames(3, 0.02f);
    ASSERT_EQ(ch.w->activeSceneName(), "MainMenu");
    struct Visit {
      const char* map;
      bool chased;
    };
    // A key left over from the retry would start a chase in the first visit to Scene_Day. The last
    // visit checks that a chase begun by Demo's own setting leaves nothing behind either.
    for (const Visit& v : {Visit{"Scene_Day", false}, Visit{"Demo", true}, Visit{"Scene_Day", false}}) {
      ch.w->loadScene(v.map);
      ch.w->stepFrames(2, 0.02f);
      EXPECT_EQ(ch.on("UI/Timer"), v.chased) << v.map;
    }
  }
}

TEST(PoliceChase, ContinueAddsTheRewardOncePerVisit) {
  struct Case {
    int money;  // -1: absent
    int after;
  };
  for (const Case& c : {Case{-1, 5000}, Case{80000, 85000}}) {
    SCOPED_TRACE(c.money);
    Chase ch({{"ChaseMode", 1}});
    // For -1 the key stays absent, which must count as 0 and give 5000.
    if (c.money >= 0) ch.w.prefs().setInt("Money", c.money);
    ch.w->stepFrames(2, 0.02f);
    auto* chase = ch.at("Chase")->component<game::PoliceChase>();
    chase->Continue();
    // Both presses come before another frame, while the old scene is still there, so the second
    // one reaches the same component and must add nothing.
    chase->Continue();
    EXPECT_EQ(ch.w.prefs().getInt("Money"), c.after);
    EXPECT_FALSE(ch.w.prefs().hasKey("ChaseMode"));
    ch.w->stepFrames(3, 0.02f);
    EXPECT_EQ(ch.w->activeSceneName(), "MainMenu");
  }
}

}  // namespace
