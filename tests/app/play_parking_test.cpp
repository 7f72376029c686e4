/*
 * Plays the first parking level in the real executable from a scripted run on a fresh data folder,
 * then compares everything the script printed.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

TEST(PlayParking, DrivingIntoTheFirstBayPaysItsRewardOnContinue) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::prepareDataDir(data.path(), 1000));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("parking_level1.script")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The whole output is compared, so the order of the script's prints counts too. The balance adds
  // up as 1000 stored + 750 reward = 1750.
  EXPECT_EQ(run.out,
            "active Canvas/ParkingUI/GoForward = true\n"
            "active Canvas/ParkingUI/Success = true\n"
            "active Canvas/ParkingUI/Failed = false\n"
            "label Canvas/ParkingUI/Success/Reward = + 750$\n"
            "pref ParkinglevelReached = 2\n"
            "pref Money = 1750\n"
            "pref CurrentParkingLevel = 2\n"
            "active ParkingManager/Levels/2 = true\n"
            "active Canvas/ParkingUI/Success = false\n");
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

}  // namespace
