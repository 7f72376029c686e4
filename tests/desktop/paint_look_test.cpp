// The paint shop in a window, judged by regions: the M3 painted red from the swatch panel shows red on the
// turntable, and its finish shows: a metallic red and a matte red of the same colour are not the same red.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/game_window.h"
#include "engine/log.h"
#include "engine/prefs.h"

using desktoptest::PngImage;
using desktoptest::Rgb;

namespace {

const engine::Rect kShowroomCar{500, 260, 280, 160};
// Where the fitted wing stands above the tail of the car on the turntable; the stock car shows mostly the
// wall there.
const engine::Rect kWing{468, 216, 52, 26};

// Red by its hue: a metallic red is a deeper red than a matte one.
bool isDark(Rgb c) {
  return c.r < 45 && c.g < 45 && c.b < 45;
}
bool isRed(Rgb c) {
  return c.r > 45 && c.r > 2 * c.g && c.r > 2 * c.b;
}

class PaintLook : public desktoptest::GameWindowTest {
 protected:
  // The M3 owned and selected, with the finish the picker loads for it, painted red from the swatch panel;
  // with its bought wing fitted or stock.
  PngImage paintedM3(const std::string& name, float smoothness, float metallic, bool withSpoiler) {
    auto data = newDataDir(name);
    {
      engine::Log log;
      engine::Prefs prepared(log, data / "prefs");
      prepared.setInt("M3", 1);
      prepared.setInt("CarSelected", 3);
      prepared.setFloat("Car3SmoothMat", smoothness);
      prepared.setFloat("Car3MetalMat", metallic);
      if (withSpoiler) {
        prepared.setInt("M3_Spoiler_2", 1);
        prepared.setInt("3SpoilerSelected", 2);
      }
      EXPECT_TRUE(prepared.flush());
    }
    return shotAfter(
        "wait scene MainMenu 60\nframes 2\nclick Canvas/GarageScreens/Toolbar/Paint\n"
        "click Canvas/GarageScreens/PaintUI/Red\nframes 10\n",
        name + ".png", data);
  }
};

}  // namespace

TEST_F(PaintLook, AMetallicRedM3WithItsWingIsRedAndNotTheMatteRed) {
  PngImage metallic = paintedM3("metallic", 0.95f, 1.0f, true);
  PngImage matte = paintedM3("matte", 0.1f, 0.0f, false);
  int area = static_cast<int>(kShowroomCar.w * kShowroomCar.h);
  EXPECT_GT(metallic.count(kShowroomCar, isRed), area / 8) << "the metallic M3 is not red on the turntable";
  EXPECT_GT(matte.count(kShowroomCar, isRed), area / 8) << "the matte M3 is not red on the turntable";
  int wing = static_cast<int>(kWing.w * kWing.h);
  int withWing = metallic.count(kWing, isDark), stock = matte.count(kWing, isDark);
  EXPECT_GT(withWing, stock + wing / 8) << "the fitted wing does not show above the tail: " << withWing
                                        << " dark pixels there, against " << stock << " on the stock car";
  Rgb a = metallic.mean(kShowroomCar), b = matte.mean(kShowroomCar);
  int difference = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  EXPECT_GT(difference, 12) << "the finish does not show: metallic (" << a.r << ", " << a.g << ", " << a.b
                            << ") against matte (" << b.r << ", " << b.g << ", " << b.b << ")";
}
