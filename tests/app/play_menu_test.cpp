/*
 * Chooses a parking level and then a map in the menu, and checks that the scene reached and the
 * three stored preferences agree with those choices, with no error logged on the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

TEST(PlayMenu, AParkingLevelAndAMapChosenInTheMenuReachThatMap) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::nameBuiltBundles(data.path() / "cloud"));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("parking_choice.script")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "active Canvas/ParkingLevelsUI = true\n"
            "scene = Scene_Cloudy\n"
            "pref ParkingMode = 1\n"
            "pref CurrentParkingLevel = 1\n"
            "pref MapSelected = 1\n");
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}
