/*
 * Buys and selects a car in one run, then starts the game again on the same data directory to see
 * that the money, the ownership and the selection were saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

using apptest::playScript;
using apptest::runCitydrive;

TEST(PlayGarage, APurchaseAndSelectionSurviveARestart) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::prepareDataDir(data.path(), 30000));
  auto first = runCitydrive({"--data-dir", data.str(), "--script", playScript("garage_buy.script")});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  // The price comes off the starting money: 30000 less 24000 leaves 6000, which the second run
  // must find stored.
  EXPECT_EQ(first.out,
            "label Canvas/GarageUI/CarName = AR155\n"
            "label Canvas/GarageUI/Money = 30000 $\n"
            "label Canvas/GarageUI/CarName = M3\n"
            "label Canvas/GarageUI/CarPrice = 24000 $\n"
            "label Canvas/GarageUI/Locked = Owned\n"
            "label Canvas/GarageUI/Money = 6000 $\n"
            "active Canvas/GarageUI/Select = true\n");

  auto second =
      runCitydrive({"--data-dir", data.str(), "--script", playScript("garage_after_restart.script")});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  // The car bought is shown first this time, not AR155 as before, and its Buy button is gone.
  EXPECT_EQ(second.out,
            "pref Money = 6000\n"
            "pref M3 = 1\n"
            "pref CarSelected = 3\n"
            "label Canvas/GarageUI/CarName = M3\n"
            "label Canvas/GarageUI/Locked = Owned\n"
            "active Canvas/GarageUI/Buy = false\n");
  EXPECT_EQ(second.err.find("[error]"), std::string::npos) << second.err;
}
