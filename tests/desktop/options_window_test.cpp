// The options screen in a real window: a new resolution chosen there resizes the window.
#include <gtest/gtest.h>

#include "desktop/game_window.h"

using OptionsWindow = desktoptest::GameWindowTest;

TEST_F(OptionsWindow, ANewResolutionResizesTheWindow) {
  desktoptest::PngImage image = shotAfter(
      "wait scene MainMenu 60\nframes 5\nclick Canvas/GarageScreens/Toolbar/Options\n"
      "click Canvas/GarageScreens/OptionsUI/NextResolution\nframes 5\n",
      "options.png");
  EXPECT_EQ(image.width(), 800);
  EXPECT_EQ(image.height(), 600);
}
