// A real first start in a window: the start-up screen, then the garage menu with its banner, the browsed
// vehicle in the showroom, and the next vehicle after a click on Next; the chosen map, level and vehicle
// marked as chosen, and the levels not reached yet locked.
#include <gtest/gtest.h>

#include "desktop/game_window.h"

using desktoptest::PngImage;
using desktoptest::Rgb;

namespace {

// Where the garage puts things in a 1280x720 window.
const engine::Rect kShowroom{440, 220, 420, 260};
const engine::Rect kTopBanner{500, 4, 280, 40};
const engine::Rect kProgressText{440, 455, 400, 40};
const engine::Rect kDayButton{44, 616, 84, 32};
const engine::Rect kCloudyButton{144, 616, 84, 32};
const engine::Rect kSelectedBadge{694, 160, 112, 24};
// The first parking level is open and chosen; the second is not reached: its lock sits in the top right
// corner, where the open level shows only its blue face.
const engine::Rect kLevel1{949, 377, 58, 54};
const engine::Rect kLevel1Corner{986, 383, 15, 14};
const engine::Rect kLevel2Corner{1045, 383, 15, 14};

bool isRed(Rgb c) {
  return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool isPale(Rgb c) {
  return c.r > 150 && c.g > 150 && c.b > 150;
}
// The simulated network's banner is drawn on a cream card.
bool isCream(Rgb c) {
  return c.r > 220 && c.g > 215 && c.b > 195 && c.b < c.r;
}
// The accent of a chosen button, and the white of its frame or of a lock.
bool isAccent(Rgb c) {
  return c.b > 200 && c.g > 120 && c.g < 190 && c.r < 110;
}
bool isWhite(Rgb c) {
  return c.r > 210 && c.g > 210 && c.b > 210;
}

using MenuWindow = desktoptest::GameWindowTest;

}  // namespace

TEST_F(MenuWindow, StartUpScreenThenGarageWithBannerAndTheBrowsedVehicle) {
  PngImage start = shotAfter("frames 1\n", "start.png");
  EXPECT_GT(start.count(kProgressText, isPale), 50) << "the download progress text does not show";

  PngImage menu = shotAfter("wait scene MainMenu 60\nframes 20\n", "menu.png");
  EXPECT_GT(menu.distinctColours(), 50u) << "the picture is blank";
  EXPECT_GT(menu.count(kTopBanner, isCream), 2000) << "the banner is not drawn at the top";
  EXPECT_GT(menu.count(kShowroom, isRed), 3000) << "the first vehicle's red body is not in the showroom";

  PngImage next =
      shotAfter("wait scene MainMenu 60\nframes 5\nclick Canvas/GarageUI/Next\nframes 20\n", "next.png");
  EXPECT_LT(next.count(kShowroom, isRed), 500) << "the first vehicle is still shown";
  EXPECT_GT(next.count(kShowroom, isPale), 3000) << "the second vehicle's white body is not in the showroom";
}

TEST_F(MenuWindow, TheChosenMapLevelAndVehicleAreMarkedAndLevelsNotReachedAreLocked) {
  PngImage levels = shotAfter(
      "wait scene MainMenu 60\nframes 5\nclick Canvas/PlayModesUI/Parking\nframes 5\n", "levels.png");
  // On a first start the day map, parking level 1 and the first vehicle are the choices in force.
  EXPECT_GT(levels.count(kDayButton, isAccent), 1500) << "the chosen map is not marked";
  EXPECT_LT(levels.count(kCloudyButton, isAccent), 100) << "a map that is not chosen is marked";
  EXPECT_GT(levels.count(kSelectedBadge, isAccent), 1500)
      << "the garage does not say the vehicle is selected";
  EXPECT_GT(levels.count(kLevel1, isWhite), 150) << "the chosen level has no frame";
  EXPECT_GT(levels.count(kLevel2Corner, isWhite), 60) << "the level not reached shows no lock";
  EXPECT_LT(levels.count(kLevel1Corner, isWhite), 10) << "the open level shows a lock";

  PngImage other = shotAfter(
      "wait scene MainMenu 60\nframes 5\nclick Canvas/DriveUI/Cloudy\nclick Canvas/GarageUI/Next\nframes 5\n",
      "other.png");
  EXPECT_GT(other.count(kCloudyButton, isAccent), 1500) << "the newly chosen map is not marked";
  EXPECT_LT(other.count(kDayButton, isAccent), 100) << "the map chosen before is still marked";
  EXPECT_LT(other.count(kSelectedBadge, isAccent), 100) << "a vehicle only browsed to reads as selected";
}
