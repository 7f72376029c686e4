#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

// The chase is entered only through the menu's track list; the police start far off and the yard beyond the
// ring road is out of their reach, so a player who gets there first waits out the 90 seconds.
TEST(PlayRaces, SurvivingTheChaseFromTheTrackListPaysFiveThousandOnContinue) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::prepareDataDir(data.path(), 10000));
  auto run =
      apptest::runCitydrive({"--data-dir", data.str(), "--script", apptest::playScript("chase_demo.script")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "label RaceTracks/RaceTracksUI/Panel/Box/Name = Police chase\n"
            "label RaceTracks/RaceTracksUI/Panel/Box/State = Locked\n"
            "pref Money = 7500\n"
            "label RaceTracks/RaceTracksUI/Panel/Box/State = Unlocked\n"
            "active Police = false\n"
            "active ChaseAssets/ChasePolice1 = true\n"
            "active ChaseUI/Failed = false\n"
            "active ChaseAssets = false\n"
            "label ChaseUI/Win/Reward = + 5000$\n"
            "pref Money = 12500\n"
            "pref ChaseMode = <absent>\n");
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

// A bought track opens from the list; the easy rival starts with the race and the player, on full throttle
// down the straight, passes the gates in turn and crosses the line first.
TEST(PlayRaces, ABoughtSprintIsRacedToTheFinishAndItsPrizeAdded) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::prepareDataDir(data.path(), 6000));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("race_sprint.script")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "label RaceTracks/RaceTracksUI/Panel/Box/Name = Sprint\n"
            "label RaceTracks/RaceTracksUI/Panel/Box/Price = 5000 $\n"
            "pref Money = 1000\n"
            "pref 1TrackUnlocked = 1\n"
            "active Race/RaceUI/Hud = false\n"
            "active Race/Opponents/Easy = false\n"
            "active Race/Opponents/Easy = true\n"
            "active Race/Opponents/Hard = false\n"
            "active Race/RaceUI/Lose = false\n"
            "active Race/Checkpoints = true\n"
            "pref Money = 2000\n");
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

}  // namespace
