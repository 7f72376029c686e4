#pragma once
// Plays the real game in a window on a private X server and reads back its last frame, for the tests that
// judge screens by regions as a player sees them. Each test gets a fresh temporary folder; a data folder in
// it names the built bundles in its cloud database, so the game starts as a first start does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_process.h"
#include "desktop/png_image.h"
#include "desktop/xvfb_server.h"
#include "support/test_support.h"

namespace desktoptest {

struct WindowShot {
  apptest::ProcessResult run;
  PngImage image;
  // Why the screenshot could not be read; empty when it was.
  std::string unreadable;
};

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  std::string path(const std::string& name) const { return (tmp_.path() / name).string(); }
  // A data folder under the test's folder, named `name`, that knows the built bundles.
  std::filesystem::path newDataDir(const std::string& name);
  // Plays `script` in the window with `dataDir` (the test's "data" folder when empty) and shoots the last
  // frame into `png`.
  WindowShot play(const std::string& script, const std::string& png,
                  const std::filesystem::path& dataDir = {});
  // As play(), expecting a clean exit and a readable picture.
  PngImage shotAfter(const std::string& script, const std::string& png,
                     const std::filesystem::path& dataDir = {});

  XvfbServer xvfb_;
  testing_support::TempDir tmp_;
};

}  // namespace desktoptest
