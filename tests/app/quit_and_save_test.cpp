// How a run of the real executable ends: quit signals save the progress as a normal quit does, a save that
// fails is no success, and what loading the preferences found reaches the console.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

using apptest::playScript;
using apptest::runCitydrive;

// Presses the demo button, whose count is stored without a flush, then waits for a scene that never comes.
constexpr const char* kPressAndWait =
    "click Canvas/Press\n"
    "print label Canvas/Count\n"
    "wait scene Never 600\n";

// Starts a second process on the same data folder, so whatever it prints about the presses was
// read back from disk and not left over in the first run's memory. Call it only after that first
// run has ended.
std::string storedPresses(const testing_support::TempDir& data) {
  return runCitydrive(
             {"--demo", "--data-dir", data.str(), "--script", playScript("demo_after_restart.script")})
      .out;
}

TEST(QuitSignals, EachQuitSignalSavesTheProgressAndExitsNormally) {
  struct Case {
    int sig;
    const char* name;
    bool script;
  };
  const Case cases[] = {
      {SIGINT, "SIGINT", true},
      {SIGTERM, "SIGTERM", true},
      {SIGHUP, "SIGHUP", true},
      // The README's open-ended headless run, stopped with Ctrl+C.
      {SIGINT, "SIGINT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.script ? " during a script" : " during an open-ended run"));
    testing_support::TempDir data;
    // Each case has its own data folder, so a count stored by one signal cannot make the next one
    // pass.
    testing_support::writeFile(data.path() / "press.script", kPressAndWait);
    std::vector<std::string> args = {"--demo", "--data-dir", data.str()};
    if (c.script) {
      args.insert(args.end(), {"--script", (data.path() / "press.script").string()});
    } else {
      args.push_back("--headless");
    }
    // The process is started without waiting for its end, because the signal has to arrive while
    // it is still running.
    apptest::RunningProcess game("citydrive", args);
    // With a script, the text to wait for is the label printed after the click, so the press has
    // already been counted when the signal is sent. A signal sent earlier could end the run with
    // nothing to save.
    const char* ready = c.script ? "Pressed 1 times" : "running headless until the game quits";
    ASSERT_TRUE(game.waitForOutput(ready, 60));
    game.sendSignal(c.sig);
    auto r = game.finish(60);
    // A process ended by the signal itself would give -1 here, so 0 shows that it handled the
    // signal and exited on its own.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("citydrive: ") + c.name + " received; quitting"), std::string::npos)
        << r.err;
    if (c.script) {
      EXPECT_EQ(storedPresses(data), "pref DemoPresses = 1\nactive Canvas/Press = true\n");
    } else {
      // Nothing is pressed in the open-ended run, so there is no count to read back and only the
      // file's existence is checked.
      EXPECT_TRUE(fs::exists(data.path() / "prefs")) << "the quit saved nothing";
    }
  }
}

TEST(QuitAndSave, ARunWhoseProgressCannotBeSavedFails) {
  // The inner folder keeps "prefs" from being empty, so a plain remove cannot clear it out of the
  // way either.
  testing_support::TempDir data;
  // A folder where the preferences file belongs: neither read nor replaced.
  fs::create_directories(data.path() / "prefs" / "in-the-way");
  auto r = runCitydrive({"--demo", "--headless", "--frames", "2", "--data-dir", data.str()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("[error] Preferences could not be saved"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("citydrive: the progress of this run could not be saved"), std::string::npos) << r.err;
}

TEST(QuitAndSave, WhatLoadingThePreferencesFoundReachesTheConsole) {
  testing_support::TempDir data;
  auto pressed =
      runCitydrive({"--demo", "--data-dir", data.str(), "--script", playScript("demo_press.script")});
  ASSERT_EQ(pressed.exitCode, 0) << pressed.err;
  // The good copy is taken from a real run's file, so the test needs no knowledge of the format.
  const std::string good = testing_support::readFile(data.path() / "prefs");

  struct Case {
    const char* name;
    std::string main, copy;
    const char* message;
  };
  const Case cases[] = {
      {"a damaged file with a good previous copy", "garbage", good, "; loaded the previous copy '"},
      {"both copies damaged", "garbage", "more garbage", "; starting with empty preferences"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written anew for each case, since the cases share one folder and the run
    // before may have changed them.
    testing_support::writeFile(data.path() / "prefs", c.main);
    testing_support::writeFile(data.path() / "prefs.bak", c.copy);
    auto r = runCitydrive({"--demo", "--headless", "--frames", "1", "--data-dir", data.str()});
    // Unusable preferences are reported but do not fail the run, unlike a save that fails.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Preferences file '" + (data.path() / "prefs").string() + "' cannot be used"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
