// The driving HUD in a real window, at night in the rain with the manual gearbox: the settings panel switches
// all three on, the on-screen shifter puts the car in first gear, then it drives for a moment and the gauges
// show its revolutions and speed.
#include <gtest/gtest.h>

#include "desktop/game_window.h"

using desktoptest::PngImage;
using desktoptest::Rgb;

namespace {

// Where the map's HUD puts things in a 1280x720 window.
const engine::Rect kRevsRing{440, 486, 190, 190};
const engine::Rect kSpeedRing{650, 486, 190, 190};
const engine::Rect kGearText{480, 545, 110, 60};
const engine::Rect kSpeedText{690, 545, 110, 60};
// The street and the sky between the top buttons and the gauges, and the same without the shifters at its
// right, whose white arrows would pass for rain.
const engine::Rect kWorld{0, 160, 1280, 300};
const engine::Rect kRainArea{0, 160, 1090, 300};
// The gear up and down buttons of the manual box, above the gas pedal.
const engine::Rect kShiftUp{1110, 376, 124, 68};
const engine::Rect kShiftDown{1110, 452, 124, 68};

bool isOrange(Rgb c) {
  return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 90;
}
bool isCyan(Rgb c) {
  return c.b > 200 && c.g > 150 && c.r < 120;
}
bool isWhite(Rgb c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}
// A raindrop's streak: a pale grey-blue well above the dark night street.
bool isRain(Rgb c) {
  return c.b > 70 && c.b >= c.r && c.g >= c.r - 10 && c.b - c.r < 50;
}

using HudWindow = desktoptest::GameWindowTest;

}  // namespace

TEST_F(HudWindow, AtNightInTheRainTheGaugesShowTheMovingCar) {
  desktoptest::WindowShot played = play(R"(wait scene MainMenu 60
click Canvas/Play
wait scene Scene_Day 60
click HUD/Settings
slider SettingsPanel/TimeRow/Slider 2
toggle SettingsPanel/TimeRow/Rain on
click SettingsPanel/GearboxRow/Manual
click SettingsPanel/Close
click HUD/Shifters/Up
press W
seconds 3
frames 5
print pref Weather string
print active Rain
print pref Gearbox string
)",
                                        "night.png");
  ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
  ASSERT_TRUE(played.unreadable.empty()) << played.unreadable;
  EXPECT_EQ(played.run.out, "pref Weather = Night\nactive Rain = true\npref Gearbox = Manual\n");
  EXPECT_EQ(played.run.err.find("[error]"), std::string::npos) << played.run.err;
  const PngImage& shot = played.image;

  // The revolutions ring is lit well past idle in a low gear, the speed ring a little way round.
  EXPECT_GT(shot.count(kRevsRing, isOrange), 3000) << "the revolutions gauge does not show";
  EXPECT_GT(shot.count(kSpeedRing, isCyan), 300) << "the speed gauge does not show";
  EXPECT_GT(shot.count(kGearText, isWhite), 150) << "the gear is not written in the revolutions gauge";
  EXPECT_GT(shot.count(kSpeedText, isWhite), 250) << "the speed is not written in the speed gauge";
  EXPECT_GT(shot.count(kShiftUp, isWhite), 150) << "the gear up button does not show";
  EXPECT_GT(shot.count(kShiftDown, isWhite), 150) << "the gear down button does not show";
  // Night: the world is dark; the rain streaks stand out of it.
  Rgb world = shot.mean(kWorld);
  EXPECT_LT(world.r + world.g + world.b, 150)
      << "the night is not dark: " << world.r << ", " << world.g << ", " << world.b;
  EXPECT_GT(shot.count(kRainArea, isRain), 400) << "no rain falls";
}

TEST_F(HudWindow, TheParkingHintSitsClearOfTheBayItPointsTo) {
  desktoptest::WindowShot played = play(R"(wait scene MainMenu 60
click Canvas/PlayModesUI/Parking
click Canvas/ParkingLevelsUI/Level1
click Canvas/Play
wait scene Scene_Day 60
wait active Canvas/ParkingUI/GoForward 5
frames 5
print active Canvas/ParkingUI/GoForward
)",
                                        "park.png");
  ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
  ASSERT_TRUE(played.unreadable.empty()) << played.unreadable;
  EXPECT_EQ(played.run.out, "active Canvas/ParkingUI/GoForward = true\n");
  const PngImage& shot = played.image;

  // The bay ahead is painted yellow on the road just below the horizon; the hint's plate sits above it.
  const engine::Rect kBay{540, 170, 200, 50};
  const engine::Rect kHintPlate{410, 120, 460, 42};
  auto isBayPaint = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; };
  EXPECT_GT(shot.count(kBay, isBayPaint), 150) << "the bay is hidden";
  EXPECT_EQ(shot.count(kHintPlate, isBayPaint), 0) << "the hint covers the bay";
  EXPECT_GT(shot.count(kHintPlate, isWhite), 400) << "the hint is not written";
}
