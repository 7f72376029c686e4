// The driving HUD in a real window, at night in the rain: the settings panel switches both on, then the car
// drives for a moment and the gauges show its revolutions and speed.
#include <gtest/gtest.h>

#include "app/run_process.h"
#include "desktop/png_image.h"
#include "desktop/xvfb_server.h"
#include "support/test_support.h"

using desktoptest::PngImage;
using desktoptest::Rgb;

namespace {

// Where the map's HUD puts things in a 1280x720 window.
const engine::Rect kRevsRing{440, 486, 190, 190};
const engine::Rect kSpeedRing{650, 486, 190, 190};
const engine::Rect kGearText{480, 545, 110, 60};
const engine::Rect kSpeedText{690, 545, 110, 60};
// The street and the sky between the top buttons and the gauges.
const engine::Rect kWorld{0, 160, 1280, 300};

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

}  // namespace

TEST(HudWindow, AtNightInTheRainTheGaugesShowTheMovingCar) {
  desktoptest::XvfbServer xvfb;
  std::string why;
  if (!xvfb.start(why)) GTEST_SKIP() << "no X server for the window tests: " << why;
  testing_support::TempDir tmp;
  ASSERT_TRUE(apptest::nameBuiltBundles(tmp.path() / "data" / "cloud"));
  std::string script = (tmp.path() / "night.script").string(), png = (tmp.path() / "night.png").string();
  testing_support::writeFile(script, R"(wait scene MainMenu 60
click Canvas/Play
wait scene Scene_Day 60
click HUD/Settings
slider SettingsPanel/TimeRow/Slider 2
toggle SettingsPanel/TimeRow/Rain on
click SettingsPanel/Close
press W
seconds 4.5
frames 5
print pref Weather string
print active Rain
)");
  auto r = apptest::runCitydrive(
      {"--data-dir", (tmp.path() / "data").string(), "--window", "--script", script, "--screenshot", png});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "pref Weather = Night\nactive Rain = true\n");
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  PngImage shot;
  ASSERT_TRUE(shot.load(png, why)) << why;

  // The revolutions ring is lit well past idle in a low gear, the speed ring a little way round.
  EXPECT_GT(shot.count(kRevsRing, isOrange), 3000) << "the revolutions gauge does not show";
  EXPECT_GT(shot.count(kSpeedRing, isCyan), 300) << "the speed gauge does not show";
  EXPECT_GT(shot.count(kGearText, isWhite), 150) << "the gear is not written in the revolutions gauge";
  EXPECT_GT(shot.count(kSpeedText, isWhite), 250) << "the speed is not written in the speed gauge";
  // Night: the world is dark; the rain streaks stand out of it.
  Rgb world = shot.mean(kWorld);
  EXPECT_LT(world.r + world.g + world.b, 150)
      << "the night is not dark: " << world.r << ", " << world.g << ", " << world.b;
  EXPECT_GT(shot.count(kWorld, isRain), 400) << "no rain falls";
}
