// The options screen in a real window: a new resolution chosen there resizes the window.
#include <gtest/gtest.h>

#include "app/run_process.h"
#include "desktop/png_image.h"
#include "desktop/xvfb_server.h"
#include "support/test_support.h"

TEST(OptionsWindow, ANewResolutionResizesTheWindow) {
  desktoptest::XvfbServer xvfb;
  std::string why;
  if (!xvfb.start(why)) GTEST_SKIP() << "no X server for the window tests: " << why;
  testing_support::TempDir tmp;
  ASSERT_TRUE(apptest::nameBuiltBundles(tmp.path() / "data" / "cloud"));
  auto path = [&](const char* name) { return (tmp.path() / name).string(); };
  testing_support::writeFile(path("options.script"),
                             "wait scene MainMenu 60\nframes 5\n"
                             "click Canvas/GarageScreens/Toolbar/Options\n"
                             "click Canvas/GarageScreens/OptionsUI/NextResolution\nframes 5\n");
  auto r = apptest::runCitydrive({"--data-dir", path("data"), "--window", "--script", path("options.script"),
                                  "--screenshot", path("options.png")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  desktoptest::PngImage image;
  ASSERT_TRUE(image.load(path("options.png"), why)) << why;
  EXPECT_EQ(image.width(), 800);
  EXPECT_EQ(image.height(), 600);
}
