#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

TEST(PlayDrive, HoldingTheThrottleIntoABuildingLeavesTheCarOutsideIt) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::nameBuiltBundles(data.path() / "cloud"));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("drive_into_building.script")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string prefix = "position SpawnPoint/FreeRoam/AR155 = ";
  ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
  std::istringstream in(run.out.substr(prefix.size()));
  float x = 0, y = 0, z = 0;
  in >> x >> y >> z;
  // The corner building east of the spawn street on the day map stands on x 9.3..20.7, z -10.7..4.7; the
  // car is 1.7 m wide and 4.4 m long.
  float dx = std::max({9.3f - x, 0.0f, x - 20.7f});
  float dz = std::max({-10.7f - z, 0.0f, z - 4.7f});
  float gap = std::max(dx, dz);
  EXPECT_GT(gap, 0.8f) << "inside the building at " << x << " " << z;
  EXPECT_LT(gap, 3.0f) << "never reached the building: " << x << " " << z;
  EXPECT_NEAR(y, 0.1f, 0.3f) << "on the road";
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

}  // namespace
