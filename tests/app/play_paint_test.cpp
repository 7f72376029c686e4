/*
 * Paints an owned car in the garage and drives it, checking that the same colour shows up in the
 * preferences, on the showroom car and on the car in the driving scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "support/test_support.h"

TEST(PlayPaint, TheRedChosenInTheGarageIsStoredAndDriven) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::nameBuiltBundles(data.path() / "cloud"));
  {
    engine::Log log;
    // Lives in a block of its own, so that this object is gone before the game opens the same
    // directory. Owning and selecting the car here spares the script a purchase.
    engine::Prefs prepared(log, data.path() / "prefs");
    prepared.setInt("M3", 1);
    prepared.setInt("CarSelected", 3);
    prepared.setFloat("Car3MetalMat", 0.9f);
    // Writes the values to disk, where the separate game process can read them.
    ASSERT_TRUE(prepared.flush());
  }
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("paint_and_drive.script")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "active Canvas/GarageScreens/PaintUI = true\n"
            "pref Car3RedMat = 0.8\n"
            "pref Car3GreenMat = 0.04\n"
            "pref Car3BlueMat = 0.04\n"
            // Never painted before: the picker keeps the smoothness it loaded, and the stored metallic.
            "pref Car3SmoothMat = 0.95\n"
            "pref Car3MetalMat = 0.9\n"
            "material Showroom/Vehicles/M3/Body = M3color 0.80 0.04 0.04 1.00\n"
            "material SpawnPoint/FreeRoam/M3/Body = M3color 0.80 0.04 0.04 1.00\n");
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  EXPECT_NE(
      run.err.find("Applied color RGBA(0.800, 0.040, 0.040, 1.000) to 1 materials with the name 'M3color'."),
      std::string::npos)
      << "the driving scene's painter did not say what it painted";
}
