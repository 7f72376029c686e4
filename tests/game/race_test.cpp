/*
 * Tests the rules of a race in a scene built from JSON: the countdown that releases an opponent,
 * the finish line, the chain of checkpoints and the zone that switches bots off. Cars are not
 * driven but put straight onto a trigger, after which a few frames let physics report the contact.
 * Results are read from which objects are switched on or gone, and for adverts from the log and
 * the recorded show requests.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics.h"
#include "engine/ui.h"
#include "game/advert_scene.h"
#include "game/driving/race.h"

namespace {

// The opponents wait switched off behind the start; the checkpoints stand at z 100, 200 and 300, the
// finish line at z 1000 and the bot zone at z 5000.
std::string raceScene() {
  // Each piece ends with a comma because more objects always follow it in the array. The differing
  // x keeps the four cars from starting inside one another.
  auto car = [](const char* name, const char* tag, int x, bool active) {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "active": )" +
           (active ? "true" : "false") + R"(, "position": [)" + std::to_string(x) +
           R"(, 0, -500], "components": [
      {"type": "RigidBody"}, {"type": "BoxCollider", "size": [1.8, 1.4, 4.4]}]},)";
  };
  // Checkpoints 1 and 2 name their successor. Checkpoint 3 gets no "NextObject", so the chain ends
  // there.
  auto checkpoint = [](int n, bool active) {
    std::string next = n < 3 ? R"(, "NextObject": "Checkpoint)" + std::to_string(n + 1) + "\"" : "";
    return R"({"name": "Checkpoint)" + std::to_string(n) + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [0, 0, )" + std::to_string(100 * n) + R"(], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 2]}, {"type": "CheckpointTrigger")" +
           next + "}]},";
  };
  // Only the first checkpoint starts switched on. "Rival" begins at the centre of the bot zone,
  // which reaches from z 4995 to 5005, and is tagged "Bot", unlike the opponents, which are tagged
  // "Enemy".
  return R"({"format": 1, "objects": [)" + car("Car", "Player", 0, true) + car("Easy", "Enemy", 10, false) +
         car("Medium", "Enemy", 20, false) + car("Hard", "Enemy", 30, false) + checkpoint(1, true) +
         checkpoint(2, false) + checkpoint(3, false) + R"(
    {"name": "Ads", "components": [{"type": "InterstitialAds"}]},
    {"name": "Manager", "components": [{"type": "RaceManagerScript", "CountdownText": "UI/Holder/Count",
      "Canvas": "UI/Race", "TextHolder": "UI/Holder", "EasyBot": "Easy", "MediumBot": "Medium",
      "HardBot": "Hard"}]},
    {"name": "Finish", "position": [0, 0, 1000], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [100, 10, 2]},
      {"type": "FinishLineScript", "WinUI": "UI/Win", "LoseUI": "UI/Lose", "Ads": "Ads"}]},
    {"name": "BotZone", "position": [0, 0, 5000], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]}, {"type": "BotActivatorScript"}]},
    {"name": "Rival", "tag": "Bot", "position": [0, 0, 5000], "components": [
      {"type": "RigidBody"}, {"type": "BoxCollider", "size": [1.8, 1.4, 4.4]}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Race"}, {"name": "Holder", "active": false, "children": [
        {"name": "Count", "components": [{"type": "Label"}]}]},
      {"name": "Win", "active": false}, {"name": "Lose", "active": false}]}]})";
}

struct Race : gametest::AdvertWorld {
  explicit Race(std::optional<int> difficulty = std::nullopt) {
    // Stored before the scene loads, so the race finds it when it starts. Without a value the key
    // stays absent.
    if (difficulty) w.prefs().setInt("Difficulty", *difficulty);
    w.content->put("scenes/Track.scene", raceScene());
    w->loadScene("Track");
    // The swap happens at the end of this frame; the scene starts in the next one.
    w->step(0);
  }
  // False for an object that is switched off and also for one that is gone. Tests that need to
  // tell these apart look for a null from findByPath.
  bool on(const char* path) {
    engine::SceneObject* o = w->findByPath(path);
    return o && o->activeSelf();
  }
  // Moves the object to x 0 and y 0 as well, which is the middle of each trigger. The name must
  // still exist in the scene.
  void place(const char* name, float z) { w->findByPath(name)->setPosition({0, 0, z}); }
};

// An absent difficulty gives the easy opponent, 1 the medium and 2 the hard one. With 3 no
// opponent appears, yet the countdown still ends and the interface is shown.
TEST(RaceManagerScript, TheOpponentOfTheStoredDifficultyStartsWithTheInterfaceAfterTenSeconds) {
  struct Case {
    std::optional<int> difficulty;
    const char* opponent;
  };
  for (const Case& c : {Case{std::nullopt, "Easy"}, Case{1, "Medium"}, Case{2, "Hard"}, Case{3, nullptr}}) {
    SCOPED_TRACE(c.difficulty.value_or(-1));
    Race r(c.difficulty);
    r.w->step(0.25f);
    EXPECT_FALSE(r.on("UI/Race"));
    EXPECT_TRUE(r.on("UI/Holder"));
    EXPECT_EQ(r.w->findByPath("UI/Holder/Count")->component<engine::Label>()->text, "10");
    // With the frame above this makes 39 frames of 0.25 s, or 9.75 s, so nothing may have started
    // yet. The next frame reaches 10 s.
    r.w->stepFrames(38, 0.25f);
    EXPECT_FALSE(r.on("UI/Race"));
    for (const char* bot : {"Easy", "Medium", "Hard"}) EXPECT_FALSE(r.on(bot));
    r.w->step(0.25f);
    EXPECT_TRUE(r.on("UI/Race"));
    // The countdown's holder is removed, not just switched off.
    EXPECT_EQ(r.w->findByPath("UI/Holder"), nullptr);
    // The null test comes first because comparing a std::string with a null pointer is undefined.
    for (const char* bot : {"Easy", "Medium", "Hard"})
      EXPECT_EQ(r.on(bot), c.opponent && std::string(bot) == c.opponent) << bot;
    r.w->stepFrames(4, 0.25f);
    EXPECT_TRUE(r.on("UI/Race"));
  }
}

TEST(FinishLineScript, TheFirstAcrossDecidesAndBothCountInOneStep) {
  struct Case {
    const char* name;
    bool playerFirst;
    bool enemyFirst;
    bool win;
    bool lose;
  };
  const Case cases[] = {
      {"player first", true, false, true, false},
      {"opponent first", false, true, false, true},
      {"both in one step", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Race r(0);
    // The 10 s countdown must be over, since the easy opponent is switched off until then and
    // could not cross the line.
    r.w->stepSeconds(10.5f, 0.25f);
    if (c.playerFirst) r.place("Car", 1000);
    // When both are placed, no frame runs in between, so both contacts fall into the same step and
    // both the win and the lose screen appear.
    if (c.enemyFirst) r.place("Easy", 1000);
    r.w->stepFrames(2, 0.02f);
    // The later one crossing changes nothing: the line is gone.
    r.place("Car", 1000);
    r.place("Easy", 1000);
    r.w->stepFrames(2, 0.02f);
    EXPECT_EQ(r.on("UI/Win"), c.win);
    EXPECT_EQ(r.on("UI/Lose"), c.lose);
    EXPECT_EQ(r.w->findByPath("Finish"), nullptr);
  }
}

TEST(FinishLineScript, ShowsTheAdvertHeldAtTheFinishThenLoadsTheNext) {
  Race r(0);
  r.w->stepFrames(2, 0.02f);
  r.interstitial().LoadInterstitialAd();
  r.answerLoads();
  // Cleared so that the counts below cover only what happens at the finish, not the first load.
  r.w->log().clear();
  r.place("Car", 1000);
  r.w->stepFrames(2, 0.02f);
  EXPECT_TRUE(r.on("UI/Win"));
  EXPECT_EQ(r.ads.showRequests(), 1u);
  EXPECT_EQ(r.w->log().count("Showing interstitial ad."), 1u);
  // This load can only be the one for the next advert.
  EXPECT_EQ(r.w->log().count("Loading the interstitial ad."), 1u);
}

TEST(FinishLineScript, WithNoAdvertHeldYetTheFinishOnlyLoadsOne) {
  Race r(0);
  r.w->stepFrames(2, 0.02f);
  r.w->log().clear();
  r.place("Car", 1000);
  r.w->stepFrames(2, 0.02f);
  EXPECT_TRUE(r.on("UI/Win"));
  EXPECT_EQ(r.ads.showRequests(), 0u);
  // The message is absent because showing is not even attempted without an advert, not because an
  // attempt failed quietly.
  EXPECT_EQ(r.w->log().count("Interstitial ad is not ready yet."), 0u);
  EXPECT_EQ(r.w->log().count("Loading the interstitial ad."), 1u);
}

TEST(CheckpointTrigger, EachCheckpointHandsOverToTheNextAndCannotBePassedAgain) {
  Race r(0);
  r.w->stepFrames(2, 0.02f);
  struct Case {
    float z;
    bool one, two, three;
  };
  // The rows run in order on one race, so the state carries over. Passing z 100 swaps checkpoint 1
  // for 2, driving away and returning to 100 changes nothing, and z 200 then swaps 2 for 3.
  const Case cases[] = {
      {100, false, true, false},
      {-500, false, true, false},
      {100, false, true, false},
      {200, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    r.place("Car", c.z);
    r.w->stepFrames(2, 0.02f);
    EXPECT_EQ(r.on("Checkpoint1"), c.one);
    EXPECT_EQ(r.on("Checkpoint2"), c.two);
    EXPECT_EQ(r.on("Checkpoint3"), c.three);
  }
}

TEST(BotActivatorScript, ABotLeavingTheVolumeIsSwitchedOffAndStaysOff) {
  Race r(0);
  r.w->stepFrames(2, 0.02f);
  EXPECT_TRUE(r.on("Rival"));
  // z 6000 is far outside the zone, so the next physics step sees the bot leave.
  r.place("Rival", 6000);
  r.w->stepFrames(2, 0.02f);
  EXPECT_FALSE(r.on("Rival"));
  // Returning to the zone must not switch the bot on again.
  r.place("Rival", 5000);
  r.w->stepFrames(2, 0.02f);
  EXPECT_FALSE(r.on("Rival"));
}

}  // namespace
