/*
 * Runs the game as its own process for one script and collects its result and last frame. play()
 * only gathers these; shotAfter() also checks them and keeps just the picture. Runs that name no
 * data folder share "data", so a second run starts from what the first left there.
 */
#include "desktop/game_window.h"

namespace desktoptest {

void GameWindowTest::SetUp() {
  std::string why;
  // The skip returns from here, so no data folder is made and the test body does not run.
  if (!xvfb_.start(why)) GTEST_SKIP() << "no X server for the window tests: " << why;
  newDataDir("data");
}

std::filesystem::path GameWindowTest::newDataDir(const std::string& name) {
  std::filesystem::path data = tmp_.path() / name;
  EXPECT_TRUE(apptest::nameBuiltBundles(data / "cloud"));
  return data;
}

WindowShot GameWindowTest::play(const std::string& script, const std::string& png,
                                const std::filesystem::path& dataDir) {
  std::filesystem::path data = dataDir.empty() ? tmp_.path() / "data" : dataDir;
  std::string scriptFile = path(png + ".script");
  testing_support::writeFile(scriptFile, script);
  WindowShot shot;
  shot.run = apptest::runCitydrive(
      {"--data-dir", data.string(), "--window", "--script", scriptFile, "--screenshot", path(png)});
  shot.image.load(path(png), shot.unreadable);
  return shot;
}

PngImage GameWindowTest::shotAfter(const std::string& script, const std::string& png,
                                   const std::filesystem::path& dataDir) {
  WindowShot shot = play(script, png, dataDir);
  // EXPECT, since ASSERT needs a void function: after a failure the caller still gets an image,
  // perhaps an empty one.
  EXPECT_EQ(shot.run.exitCode, 0) << shot.run.err;
  EXPECT_TRUE(shot.unreadable.empty()) << shot.unreadable;
  return shot.image;
}

}  // namespace desktoptest
