/*
 * Plays the first transport level in the real executable from a script on a fresh data folder, and
 * compares the complete printed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

// The truck is driven with the player's keys: throttle along the line, brake in the arrival zone.
TEST(PlayTransport, DeliveringTheFirstTrailerPaysItsRewardOnContinue) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::prepareDataDir(data.path(), 1000));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("transport_level1.script")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Starting from 1000, the reward of 1000 gives a balance of 2000. The last lines show level 2
  // active and both panels closed again.
  EXPECT_EQ(run.out,
            "active TransportManager/Levels/1/Path = true\n"
            "active Canvas/TransportUI/Arrived = true\n"
            "active Canvas/TransportUI/Success = true\n"
            "active Canvas/TransportUI/Failed = false\n"
            "label Canvas/TransportUI/Success/Reward = + 1000$\n"
            "pref TransportlevelReached = 2\n"
            "pref Money = 2000\n"
            "pref CurrentTransportLevel = 2\n"
            "active TransportManager/Levels/2 = true\n"
            "active Canvas/TransportUI/Success = false\n"
            "active Canvas/TransportUI/Arrived = false\n");
  // Checked apart from the exit code, so an error line on stderr fails the test even when the run
  // ends with 0.
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

}  // namespace
