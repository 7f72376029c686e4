#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

// Two minutes of free roam with traffic and police: the spawn zone keeps some traffic round the player
// without filling the streets, the police stay within their container, and no car sinks below the road.
TEST(PlayLivingCity, TrafficAndPoliceLiveRoundThePlayerForTwoMinutes) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::nameBuiltBundles(data.path() / "cloud"));
  // Two minutes of game time with the whole city take a while in the sanitizer build: a generous wall-clock
  // limit, within CTest's own.
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("living_city.script")}, 540);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;

  std::istringstream out(run.out);
  std::string line;
  int samples = 0, mostTraffic = 0;
  while (std::getline(out, line)) {
    std::istringstream words(line);
    std::string what, tag, eq, lowestWord;
    int count = -1;
    float lowest = 0;
    words >> what >> tag >> eq >> count;
    if (what != "tagged") continue;
    SCOPED_TRACE(line);
    if (count > 0) {
      words >> lowestWord >> lowest;
      EXPECT_EQ(lowestWord, "lowest");
      EXPECT_GT(lowest, -0.5f) << "a car fell through the ground";
    }
    if (tag == "AIvehicle") {
      ++samples;
      EXPECT_GE(count, 1);
      EXPECT_LE(count, 25);
      mostTraffic = std::max(mostTraffic, count);
    } else {
      EXPECT_EQ(tag, "Cop");
      EXPECT_LE(count, 3);
    }
  }
  EXPECT_EQ(samples, 12);
  EXPECT_GE(mostTraffic, 2);
}

}  // namespace
