/*
 * Changes the driving settings in one run of the game and looks at the scene again in a second.
 * The first run's output covers the panel, the controls on screen and the stored preferences; the
 * second must show the chosen controls straight away. Both share one data directory, which is the
 * only link between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

TEST(PlayDrivingSettings, ChoicesOfThePanelComeBackOnTheNextVisit) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::nameBuiltBundles(data.path() / "cloud"));
  auto first = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("driving_settings.script")});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  // Order matters, as the same object is printed before and after the choice: the left button goes
  // from true to false and the wheel from false to true.
  EXPECT_EQ(first.out,
            // A first visit: the scene's own buttons and pedals, the panel closed.
            "active HUD/Steering/Left = true\n"
            "active HUD/Steering/Wheel = false\n"
            "active HUD/Pedals/Gas = true\n"
            "active SettingsPanel = false\n"
            "active SettingsPanel = true\n"
            "active SettingsPanel = false\n"
            "active HUD/Steering/Left = false\n"
            "active HUD/Steering/Wheel = true\n"
            "active HUD/Pedals/Gas = false\n"
            "active HUD/Shifters = true\n"
            "active TimeOfDay/Evening = true\n"
            "pref SteeringType = Wheel\n"
            "pref DrivingType = Accelerometer\n"
            "pref Gearbox = Manual\n"
            "pref Quality = 4\n"
            "pref Shadows = 2\n"
            "pref RenderScale = 0.75\n"
            "pref Weather = Evening\n");
  EXPECT_EQ(first.err.find("[error]"), std::string::npos) << first.err;

  auto again = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("driving_settings_again.script")});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  // Day is printed as well as Evening, to show that the stored time of day replaces the other
  // instead of adding to it.
  EXPECT_EQ(again.out,
            "active HUD/Steering/Left = false\n"
            "active HUD/Steering/Wheel = true\n"
            "active HUD/Pedals/Gas = false\n"
            "active HUD/Shifters = true\n"
            "active TimeOfDay/Evening = true\n"
            "active TimeOfDay/Day = false\n");
  EXPECT_EQ(again.err.find("[error]"), std::string::npos) << again.err;
}

}  // namespace
