/*
 * Buys an engine upgrade and then a bike in the garage in a single run, and compares what the
 * labels show with what the preferences hold. The exact output also fixes the order of the steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

TEST(PlayGarageScreens, AnUpgradeMovesTheStatsAndABikeIsBoughtOnItsOwnTab) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::prepareDataDir(data.path(), 20000));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("garage_screens.script")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The money adds up over both purchases: 20000 less 100 for the upgrade leaves 19900, and the
  // scooter takes 3500 more, which leaves the stored 16400.
  EXPECT_EQ(run.out,
            "label Canvas/GarageScreens/UpgradesUI/Level = Level 1\n"
            "label Canvas/GarageScreens/UpgradesUI/Price = 100 $\n"
            "pref AR155_EngineUnlocked_0 = 1\n"
            "pref 0_EngineLevelSelected_ = 0\n"
            // 150 horse power and the first stage's 7.5.
            "pref AR155_EngineStats = 157.5\n"
            "label Canvas/GarageScreens/UpgradesUI/Money = 19900 $\n"
            "label Canvas/GarageScreens/UpgradesUI/Price = 100 $\n"
            "active Canvas/GarageUI = false\n"
            "label Canvas/GarageScreens/BikesUI/Name = Scooter\n"
            "pref Scooter = 1\n"
            "pref BikeSelected = 0\n"
            "pref Money = 16400\n"
            "active Canvas/GarageUI = true\n"
            "label Canvas/GarageUI/CarName = AR155\n");
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}
