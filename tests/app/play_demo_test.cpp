/*
 * Runs the built-in demo scene through play scripts, which need no content bundles. It checks that
 * a click reaches the stored preferences and outlives the process, and that a faulty script or
 * option ends the run with exit code 2 and a message saying what is wrong.
 */
#include <gtest/gtest.h>

#include "app/run_process.h"
#include "support/test_support.h"

using apptest::playScript;
using apptest::runCitydrive;

TEST(PlayDemo, ClickedButtonWritesKeyThatSurvivesARestart) {
  testing_support::TempDir data;
  auto first =
      runCitydrive({"--demo", "--data-dir", data.str(), "--script", playScript("demo_press.script")});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out,
            "label Canvas/Count = Not pressed yet\n"
            "label Canvas/Count = Pressed 2 times\n"
            "pref DemoPresses = 2\n");
  // A new process on the same data directory, so the 2 can only come from what the first run
  // saved.
  auto second =
      runCitydrive({"--demo", "--data-dir", data.str(), "--script", playScript("demo_after_restart.script")});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out, "pref DemoPresses = 2\nactive Canvas/Press = true\n");
}

TEST(PlayDemo, ScriptErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      {"frames 1\nclick Canvas/Nope\n", ":2: no object at 'Canvas/Nope'"},
      {"jump 3\n", ":1: unknown command 'jump'"},
      {"click Canvas/Count\n", ":1: 'Canvas/Count' is not a button"},
      {"print pref DemoPresses long\n", ":1: print pref needs int, float or string"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    testing_support::TempDir data;
    auto path = data.path() / "bad.script";
    testing_support::writeFile(path, c.script);
    auto r = runCitydrive({"--demo", "--data-dir", data.str(), "--script", path.string()});
    EXPECT_EQ(r.exitCode, 2);
    // The message must begin with the script's full path, directly followed by the line number.
    EXPECT_NE(r.err.find(path.string() + c.expected), std::string::npos) << r.err;
  }
}

TEST(PlayDemo, BadCommandLineIsRefused) {
  auto r = runCitydrive({"--frames", "many"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--frames needs a whole number, not 'many'"), std::string::npos);
}
