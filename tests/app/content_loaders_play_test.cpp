/*
 * Plays the scenes that fetch content, as whole runs of the game against the bundles of this
 * build. Each test keeps one data directory over several runs: the first run has to download, and
 * the later ones must reach the same place from what is stored. Standard output carries what the
 * play script printed and is compared exactly, while the log lines tell which way the content
 * came.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Looks in both streams, so a check does not depend on which one the log goes to.
bool logHas(const apptest::ProcessResult& run, const std::string& line) {
  return run.err.find(line) != std::string::npos || run.out.find(line) != std::string::npos;
}

TEST(PlayContentLoaders, DownloadIfMissingLoaderThenTheQuietLoaderReachTheBundleConsumers) {
  testing_support::TempDir data;
  // Must come before the first run, which takes its bundles from what is named here.
  ASSERT_TRUE(apptest::nameBuiltBundles(data.path() / "cloud"));
  auto run = apptest::runCitydrive({"--data-dir", data.str(), "--scene", "DownloadIfMissing", "--script",
                                    apptest::playScript("download_if_missing.script")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "scene = BundleConsumers\nactive Showroom = true\nactive Sun = true\nactive AR155 = true\n");
  EXPECT_TRUE(logHas(run, "Scene unloaded after instantiating objects.")) << run.err;
  EXPECT_TRUE(logHas(run, "Prefab instantiated successfully: AR155")) << run.err;
  EXPECT_TRUE(logHas(run, "Shaders reassigned.")) << run.err;
  // Each bundle must now lie in the data directory under its own file name, which is what the
  // second run loads from.
  for (auto& [key, file] : apptest::kBuiltBundles) EXPECT_TRUE(fs::exists(data.path() / file)) << file;

  // The same data directory again, now with the other loader scene, which has to find the scene
  // bundle on disk.
  auto quiet = apptest::runCitydrive({"--data-dir", data.str(), "--scene", "LoadBundles", "--script",
                                      apptest::playScript("load_bundles.script")});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "scene = BundleConsumers\n");
  EXPECT_TRUE(logHas(quiet, "Scene bundle already exists locally. Loading from disk.")) << quiet.err;
}

TEST(PlayContentLoaders, CatalogueLoaderDownloadsTheMainMapFromTheBuildsContentHostThenServesItFromTheCache) {
  testing_support::TempDir data;
  const std::string host = "file://" + std::string(CITYDRIVE_BINARY_DIR) + "/bundles/content/";
  const std::vector<std::string> args = {
      "--data-dir",     data.str(), "--scene",  "Catalogue",
      "--content-host", host,       "--script", apptest::playScript("catalogue.script")};
  auto first = apptest::runCitydrive(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "scene = MainMap\nlabel Canvas/MapName = Main\n");
  EXPECT_TRUE(logHas(first, "Assets need to be downloaded.")) << first.err;
  EXPECT_TRUE(logHas(first, "Download successful!")) << first.err;
  EXPECT_TRUE(logHas(first, "Shaders downloaded successfully!")) << first.err;

  // Identical arguments, so only the contents of the data directory can make this run differ from
  // the first.
  auto later = apptest::runCitydrive(args);
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(later.out, first.out);
  EXPECT_TRUE(logHas(later, "Assets are already cached.")) << later.err;

  // Without the host the check fails loudly, and the map still opens from the cache.
  std::vector<std::string> offline = {"--data-dir",     data.str(),
                                      "--scene",        "Catalogue",
                                      "--content-host", "file:///nonexistent/",
                                      "--script",       apptest::playScript("catalogue.script")};
  auto cached = apptest::runCitydrive(offline);
  ASSERT_EQ(cached.exitCode, 0) << cached.err;
  EXPECT_EQ(cached.out, first.out);
  EXPECT_TRUE(logHas(cached, "Catalogue update check failed: ")) << cached.err;
}

}  // namespace
