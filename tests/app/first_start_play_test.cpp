/*
 * Plays the very first start: with only the bundle addresses set up, the game must download the
 * bundles, reach the menu and open a map. The test then compares the printed preferences and the
 * downloaded files with the build's own bundles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

using apptest::builtBundle;
using apptest::kBuiltBundles;

TEST(PlayFirstStart, EmptyDataDirectoryDownloadsTheBundlesAndReachesTheMenuAndAMap) {
  testing_support::TempDir data;
  ASSERT_TRUE(apptest::nameBuiltBundles(data.path() / "cloud"));
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("first_start.script")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected = "scene = MainMenu\n";
  // In the order of kBuiltBundles, because the loop pairs the two by index: the first name is
  // expected with the address of the first bundle.
  const char* stored[] = {"builtinURL", "scenesURL", "shadersURL", "vehiclesURL"};
  for (size_t i = 0; i < 4; ++i)
    expected += std::string("pref ") + stored[i] + " = file://" + builtBundle(kBuiltBundles[i].second) + "\n";
  expected += "label Canvas/MapName = Day\n";
  EXPECT_EQ(run.out, expected);
  // The map's free-roam spawn places the stored vehicle from the vehicle bundle without a fault.
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  // Compares whole contents, so a truncated download fails too.
  for (auto& [key, file] : kBuiltBundles)
    EXPECT_EQ(testing_support::readFile(data.path() / file), testing_support::readFile(builtBundle(file)))
        << file;
}

}  // namespace
