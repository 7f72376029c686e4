// The garage and the day map in a window, judged by regions as a player sees them: the car stands in a lit
// room, and on the map there is sky above the street, asphalt below the car and the car's paint where it
// stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/game_window.h"

using desktoptest::PngImage;
using desktoptest::Rgb;

namespace {

// Where things are in a 1280x720 window: the chase camera keeps the car a little above the middle.
const engine::Rect kCarOnTheMap{590, 300, 100, 90};
// Beside the gauges, which cover the middle of the bottom edge.
const engine::Rect kRoadLeftOfTheGauges{340, 590, 90, 80};
const engine::Rect kRoadRightOfTheGauges{850, 590, 100, 80};
// Just below the banner, where the street opens to the sky.
const engine::Rect kSkyAboveTheStreet{600, 54, 80, 18};
const engine::Rect kShowroomCar{500, 260, 280, 160};
const engine::Rect kShowroomWall{380, 60, 80, 40};
const engine::Rect kShowroomFloor{560, 530, 160, 20};

bool isRed(Rgb c) {
  return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool isAsphalt(Rgb c) {
  int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi < 95 && hi - lo < 24;
}
bool isSky(Rgb c) {
  return c.b > 150 && c.b > c.r + 25;
}
int brightness(Rgb c) {
  return (c.r + c.g + c.b) / 3;
}

using SceneLook = desktoptest::GameWindowTest;

}  // namespace

TEST_F(SceneLook, TheGarageIsALitRoomAndTheDayMapHasSkyRoadAndTheCar) {
  PngImage garage = shotAfter("wait scene MainMenu 60\nframes 10\n", "garage.png");
  int area = static_cast<int>(kShowroomCar.w * kShowroomCar.h);
  EXPECT_GT(garage.count(kShowroomCar, isRed), area / 8)
      << "the first car's red body is not on the turntable";
  EXPECT_GT(brightness(garage.mean(kShowroomWall)), 45) << "the room behind the car is dark";
  EXPECT_EQ(garage.count(kShowroomFloor, isRed), 0) << "the floor below the car shows paint";

  // The driven car wears its stored paint (white until painted), so it is painted red first.
  PngImage map = shotAfter(
      "wait scene MainMenu 60\nclick Canvas/GarageScreens/Toolbar/Paint\n"
      "click Canvas/GarageScreens/PaintUI/Red\nclick Canvas/Play\nwait scene Scene_Day 60\nseconds 2\n",
      "day.png");
  EXPECT_GT(map.count(kSkyAboveTheStreet, isSky),
            static_cast<int>(kSkyAboveTheStreet.w * kSkyAboveTheStreet.h / 2))
      << "no sky above the street";
  for (const engine::Rect& road : {kRoadLeftOfTheGauges, kRoadRightOfTheGauges}) {
    EXPECT_GT(map.count(road, isAsphalt), static_cast<int>(road.w * road.h * 3 / 5))
        << "no road below the car";
    EXPECT_EQ(map.count(road, isRed), 0) << "paint on the road";
  }
  EXPECT_GT(map.count(kCarOnTheMap, isRed), static_cast<int>(kCarOnTheMap.w * kCarOnTheMap.h / 5))
      << "the red car is not where the camera follows it";
}
