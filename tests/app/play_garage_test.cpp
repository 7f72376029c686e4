#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_process.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "support/test_support.h"

using apptest::playScript;
using apptest::runCitydrive;

namespace {

// The built bundles opened the way the start-up screen leaves them, then straight into the menu.
std::vector<std::string> menuArgs(const std::string& dataDir, const std::string& script) {
  std::vector<std::string> args = {"--data-dir", dataDir};
  for (const char* file : {"builtInDataBundle", "sceneBundle", "shadersBundlePath", "vehiclesBundlePath"}) {
    args.push_back("--bundle");
    args.push_back(std::string(CITYDRIVE_BINARY_DIR) + "/bundles/" + file);
  }
  for (const char* more : {"--scene", "MainMenu", "--script"}) args.push_back(more);
  args.push_back(playScript(script));
  return args;
}

}  // namespace

TEST(PlayGarage, APurchaseAndSelectionSurviveARestart) {
  testing_support::TempDir data;
  {
    engine::Log log;
    engine::Prefs prepared(log, data.path() / "prefs");
    prepared.setInt("Money", 30000);
    ASSERT_TRUE(prepared.flush());
  }
  auto first = runCitydrive(menuArgs(data.str(), "garage_buy.script"));
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out,
            "label Canvas/GarageUI/CarName = AR155\n"
            "label Canvas/GarageUI/Money = 30000 $\n"
            "label Canvas/GarageUI/CarName = M3\n"
            "label Canvas/GarageUI/CarPrice = 24000 $\n"
            "label Canvas/GarageUI/Locked = Owned\n"
            "label Canvas/GarageUI/Money = 6000 $\n"
            "active Canvas/GarageUI/Select = true\n");

  auto second = runCitydrive(menuArgs(data.str(), "garage_after_restart.script"));
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out,
            "pref Money = 6000\n"
            "pref M3 = 1\n"
            "pref CarSelected = 3\n"
            "label Canvas/GarageUI/CarName = M3\n"
            "label Canvas/GarageUI/Locked = Owned\n"
            "active Canvas/GarageUI/Buy = false\n");
  EXPECT_EQ(second.err.find("[error]"), std::string::npos) << second.err;
}
