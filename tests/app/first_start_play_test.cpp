#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "app/run_process.h"
#include "services/database/embedded_tree_database.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::pair<const char*, const char*> kBundles[] = {{"builtInDataURL", "builtInDataBundle"},
                                                        {"sceneBundleURL", "sceneBundle"},
                                                        {"shadersBundleURL", "shadersBundlePath"},
                                                        {"vehiclesBundleURL", "vehiclesBundlePath"}};

std::string builtBundle(const char* file) {
  return std::string(CITYDRIVE_BINARY_DIR) + "/bundles/" + file;
}

// Names the build's own bundles in the cloud database, as the operator's tool does.
void writeAddresses(const fs::path& cloudDir) {
  fs::create_directories(cloudDir);
  services::EmbeddedTreeDatabase db({.cloudDir = cloudDir, .currentUserId = {}, .operatorMode = true});
  for (auto& [key, file] : kBundles) {
    std::promise<void> written;
    auto task = db.root().child(key).set(services::Value("file://" + builtBundle(file)));
    task.then([&](const services::Task<services::Unit>&) { written.set_value(); });
    written.get_future().wait();
    ASSERT_TRUE(task.succeeded()) << task.errorText();
  }
}

TEST(PlayFirstStart, EmptyDataDirectoryDownloadsTheBundlesAndReachesTheMenuAndAMap) {
  testing_support::TempDir data;
  writeAddresses(data.path() / "cloud");
  auto run = apptest::runCitydrive(
      {"--data-dir", data.str(), "--script", apptest::playScript("first_start.script")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected = "scene = MainMenu\n";
  const char* stored[] = {"builtinURL", "scenesURL", "shadersURL", "vehiclesURL"};
  for (size_t i = 0; i < 4; ++i)
    expected += std::string("pref ") + stored[i] + " = file://" + builtBundle(kBundles[i].second) + "\n";
  expected += "label Canvas/MapName = Day\n";
  EXPECT_EQ(run.out, expected);
  for (auto& [key, file] : kBundles)
    EXPECT_EQ(testing_support::readFile(data.path() / file), testing_support::readFile(builtBundle(file)))
        << file;
}

}  // namespace
