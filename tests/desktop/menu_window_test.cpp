// A real first start in a window: the start-up screen, then the garage menu with its banner, the browsed
// vehicle in the showroom, and the next vehicle after a click on Next.
#include <gtest/gtest.h>

#include "app/run_process.h"
#include "desktop/png_image.h"
#include "desktop/xvfb_server.h"
#include "support/test_support.h"

using desktoptest::PngImage;
using desktoptest::Rgb;

namespace {

// Where the garage puts things in a 1280x720 window.
const engine::Rect kShowroom{440, 220, 420, 260};
const engine::Rect kTopBanner{500, 4, 280, 40};
const engine::Rect kProgressText{440, 455, 400, 40};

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

class MenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!xvfb_.start(why)) GTEST_SKIP() << "no X server for the window tests: " << why;
    ASSERT_TRUE(apptest::nameBuiltBundles(tmp_.path() / "data" / "cloud"));
  }
  std::string path(const std::string& name) const { return (tmp_.path() / name).string(); }
  PngImage shotAfter(const std::string& script, const std::string& png) {
    testing_support::writeFile(path(png + ".script"), script);
    auto r = apptest::runCitydrive({"--data-dir", path("data"), "--window", "--script", path(png + ".script"),
                                    "--screenshot", path(png)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    PngImage image;
    std::string why;
    EXPECT_TRUE(image.load(path(png), why)) << why;
    return image;
  }

  desktoptest::XvfbServer xvfb_;
  testing_support::TempDir tmp_;
};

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
