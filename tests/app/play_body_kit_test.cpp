#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

// The part bought and fitted and the paint chosen in the garage are what the driven car carries on the road.
TEST(PlayBodyKit, TheSpoilerFittedAndThePaintChosenInTheGarageRideOnTheDrivenCar) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::prepareDataDir(data.path(), 30000));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("body_kit_spoiler.script")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "label Canvas/GarageScreens/BodyKitUI/Locked = Locked\n"
            "label Canvas/GarageScreens/BodyKitUI/Price = 1550 $\n"
            "active Showroom/Vehicles/M3/Tuning/Spoiler/Spoiler2 = true\n"
            "label Canvas/GarageScreens/BodyKitUI/Locked = Unlocked\n"
            "pref M3_Spoiler_2 = 1\n"
            "pref 3SpoilerSelected = 2\n"
            "pref Money = 4450\n"
            "active Showroom/Vehicles/M3/Tuning/Spoiler/Spoiler2 = true\n"
            "active SpawnPoint/FreeRoam/M3/Tuning/Spoiler/Spoiler2 = true\n"
            "active SpawnPoint/FreeRoam/M3/Tuning/Spoiler/Spoiler0 = false\n"
            // The part wears the body's material, so the red chosen in the garage shows on the wing as well.
            "material SpawnPoint/FreeRoam/M3/Tuning/Spoiler/Spoiler2 = M3color 0.80 0.04 0.04 1.00\n"
            "material SpawnPoint/FreeRoam/M3/Body = M3color 0.80 0.04 0.04 1.00\n");
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

}  // namespace
