// The command lines of the built programs: what each says and which exit code it gives, for good and bad
// input alike.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_process.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

using apptest::ProcessResult;
using apptest::runCitydrive;
using apptest::runProgram;

constexpr const char* kAdmin = "tools/admin/citydrive-admin";
constexpr const char* kContent = "tools/content/citydrive-content";

struct Case {
  std::string program;
  std::vector<std::string> args;
  // The tables use 0 for a run that worked, 2 for a command line that was refused, and 1 for a
  // well-formed one that names unusable content, such as a missing folder.
  int exitCode;
  // Expected in stdout when the exit code is 0, else in stderr.
  std::string message;
};

// "{tmp}" in an argument stands for the case's own scratch directory.
std::vector<std::string> expand(const std::vector<std::string>& args, const fs::path& tmp) {
  std::vector<std::string> out;
  for (std::string a : args) {
    // Searches from the start after each replacement, so an argument with several marks has all of
    // them filled in: with /t/1 as the directory, "{tmp}/a:{tmp}/b" becomes "/t/1/a:/t/1/b". The
    // loop ends only if the directory's own path does not contain the mark.
    for (size_t at = a.find("{tmp}"); at != std::string::npos; at = a.find("{tmp}"))
      a.replace(at, 5, tmp.string());
    out.push_back(a);
  }
  return out;
}

// Runs each case as its own process in a fresh scratch directory, so no row sees what an earlier
// one stored and rows can be added or reordered freely. The checks are EXPECTs, so one failing row
// does not stop the rest.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    testing_support::TempDir tmp;
    // Only "cloud" and "empty" exist beforehand. "missing" must stay absent for the rows about a
    // folder that does not exist, and "data" and "out" for the checks after a refused run.
    fs::create_directories(tmp.path() / "cloud");
    fs::create_directories(tmp.path() / "empty");
    auto args = expand(c.args, tmp.path());
    std::string line = c.program;
    for (auto& a : args) line += " " + a;
    // Puts the whole command line into each failure message, as the rows share the same few EXPECT
    // lines.
    SCOPED_TRACE(line);
    ProcessResult r = runProgram(c.program, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::string& where = c.exitCode == 0 ? r.out : r.err;
    // The message is expanded like the arguments, because some rows expect the scratch path to be
    // quoted back. It is a substring search, so a row may give just the start of a longer message.
    EXPECT_NE(where.find(expand({c.message}, tmp.path())[0]), std::string::npos)
        << "stdout: " << r.out << "\nstderr: " << r.err;
    if (c.exitCode == 2) {
      EXPECT_NE(r.err.find("usage: "), std::string::npos) << "a usage error shows the usage: " << r.err;
    }
    // A refused command line leaves nothing behind.
    if (c.exitCode != 0) {
      // This relies on the rows naming "{tmp}/data" as data directory and "{tmp}/out" as output; a
      // row that used another name would pass here unchecked.
      EXPECT_FALSE(fs::exists(tmp.path() / "data")) << "it wrote its data directory";
      EXPECT_FALSE(fs::exists(tmp.path() / "out")) << "it wrote its output directory";
    }
  }
}

// Values are given both as "--option value" and as "--option=value". The --help row with a bad
// --frames shows that a later mistake beats the help text, and the --script row without --headless
// shows that a scripted run counts as headless. The last row is well formed and fails on its
// content folder, hence 1 and not 2.
TEST(CommandLine, CitydriveRefusesWhatCannotWorkAndSaysWhy) {
  runCases({
      {"citydrive", {"--help"}, 0, "usage: citydrive [options]"},
      {"citydrive", {"--demo", "--headless", "--frames=2", "--data-dir={tmp}/data"}, 0, ""},
      {"citydrive", {"--bogus"}, 2, "unknown option '--bogus'"},
      {"citydrive", {"--bogus=1"}, 2, "unknown option '--bogus=1'"},
      {"citydrive", {"--help", "--frames", "x"}, 2, "--frames needs a whole number, not 'x'"},
      {"citydrive", {"--headless=yes"}, 2, "--headless takes no value"},
      {"citydrive", {"--data-dir="}, 2, "--data-dir needs a value, not an empty one"},
      {"citydrive", {"--script"}, 2, "--script needs a value"},
      {"citydrive",
       {"--demo", "--headless", "--screenshot", "{tmp}/x.png", "--frames", "2", "--data-dir", "{tmp}/data"},
       2,
       "--screenshot draws a frame, which needs a window, and this run is headless"},
      {"citydrive",
       {"--demo", "--headless", "--frame-stats", "5", "--data-dir", "{tmp}/data"},
       2,
       "--frame-stats times drawn frames, which needs a window, and this run is headless"},
      {"citydrive",
       {"--demo", "--script", "{tmp}/s.script", "--frame-stats=5", "--data-dir", "{tmp}/data"},
       2,
       "--frame-stats times drawn frames, which needs a window, and this run is headless"},
      {"citydrive",
       {"--headless", "--content-dir", "{tmp}/missing", "--data-dir", "{tmp}/data"},
       1,
       "the content folder '{tmp}/missing' does not exist"},
  });
}

// Known keys have a type that set and set-bool both check: set accepts FALSE for a boolean key but
// sends "yes" to set-bool, and a web address needs something after its scheme. The number in "not
// 1" or "not 2" counts the words after the command, so "get websiteURL x" gives 2.
TEST(CommandLine, AdminToolChecksCommandsAndTheTypesOfKnownKeys) {
  runCases({
      {kAdmin, {"--help"}, 0, "usage: citydrive-admin"},
      {kAdmin, {"--cloud-dir={tmp}/cloud", "set", "websiteURL", "https://city.test/"}, 0, ""},
      {kAdmin, {"--cloud-dir", "{tmp}/cloud", "set", "updateNotification", "FALSE"}, 0, ""},
      {kAdmin, {"--cloud-dir", "{tmp}/cloud", "set", "sceneBundleURL", "file:///b/scene#12ab"}, 0, ""},
      {kAdmin, {"--cloud-dir", "{tmp}/cloud", "frobnicate", "websiteURL"}, 2, "unknown command 'frobnicate'"},
      {kAdmin, {"--cloud-dir", "{tmp}/cloud"}, 2, "no command given"},
      {kAdmin, {"get", "websiteURL"}, 2, "--cloud-dir DIR is needed"},
      {kAdmin, {"--cloud-dir"}, 2, "--cloud-dir needs a directory"},
      {kAdmin, {"--cloud-dir", "{tmp}/cloud", "--force", "get", "websiteURL"}, 2, "unknown option '--force'"},
      {kAdmin, {"--cloud-dir", "{tmp}/cloud", "set", "websiteURL"}, 2, "set takes a KEY and a value, not 1"},
      {kAdmin, {"--cloud-dir", "{tmp}/cloud", "get", "websiteURL", "x"}, 2, "get takes one KEY, not 2"},
      {kAdmin,
       {"--cloud-dir", "{tmp}/cloud", "set", "updateNotification", "yes"},
       2,
       "updateNotification is a boolean: use set-bool updateNotification true|false"},
      {kAdmin,
       {"--cloud-dir", "{tmp}/cloud", "set-bool", "websiteURL", "true"},
       2,
       "websiteURL holds text, not a boolean"},
      {kAdmin,
       {"--cloud-dir", "{tmp}/cloud", "set", "websiteURL", "city.test"},
       2,
       "websiteURL needs a web address (http:// or https://), not 'city.test'"},
      {kAdmin,
       {"--cloud-dir", "{tmp}/cloud", "set", "websiteURL", "https://"},
       2,
       "websiteURL needs a web address"},
      {kAdmin,
       {"--cloud-dir", "{tmp}/cloud", "set", "vehiclesBundleURL", "/tmp/vehicles"},
       2,
       "vehiclesBundleURL needs a bundle address (file://, http:// or https://)"},
  });
}

// The text goes in as TRUE through plain set and comes out as True, so it was not kept as typed
// text. The two runs share one cloud directory, which runCases would not allow, and name it in the
// two option forms.
TEST(CommandLine, AdminToolStoresBooleanTextAsTheBoolean) {
  testing_support::TempDir tmp;
  std::string cloud = tmp.str();
  // An ASSERT, because the get below means nothing if the value was never stored.
  ASSERT_EQ(runProgram(kAdmin, {"--cloud-dir", cloud, "set", "updateNotification", "TRUE"}).exitCode, 0);
  EXPECT_EQ(runProgram(kAdmin, {"--cloud-dir=" + cloud, "get", "updateNotification"}).out, "True\n");
}

// A missing option is a usage error (2), while a folder that is absent or holds no files is a
// failure of the run (1). The row with only --content names the empty folder and still expects the
// complaint about --out, so the options are checked before the folder is.
TEST(CommandLine, ContentToolNeedsARealContentFolder) {
  runCases({
      {kContent, {"--help"}, 0, "usage: citydrive-content --content DIR --out DIR"},
      {kContent,
       {"--content", "{tmp}/missing", "--out", "{tmp}/out"},
       1,
       "the content folder '{tmp}/missing' does not exist"},
      {kContent,
       {"--content={tmp}/empty", "--out={tmp}/out"},
       1,
       "the content folder '{tmp}/empty' holds no files"},
      {kContent, {"--content"}, 2, "--content needs a directory"},
      {kContent, {"--out", "{tmp}/out"}, 2, "--content DIR is needed"},
      {kContent, {"--content", "{tmp}/empty"}, 2, "--out DIR is needed"},
      {kContent, {"--bundles", "{tmp}/out"}, 2, "unknown option '--bundles'"},
  });
}

// An absolute name under the source tree, so the script is found whatever directory the test
// starts in.
std::string script(const std::string& name) {
  return std::string(CITYDRIVE_SOURCE_DIR) + "/scripts/" + name;
}

// Covers the arguments that the scripts must refuse themselves, such as an option name standing
// where a directory belongs, a plain file given as a directory, or a word given as a number.
TEST(CommandLine, HelperScriptsCheckTheirArgumentsBeforeDoingAnything) {
  testing_support::TempDir tmp;
  testing_support::writeFile(tmp.path() / "file", "not a folder");
  // Written into the rows as a real path rather than with the mark, since the file lives in this
  // test's directory and not in the one runCases makes for each row.
  const std::string file = (tmp.path() / "file").string();
  std::vector<Case> cases = {
      {"play.sh", {"--data-dir"}, 2, "play.sh: --data-dir needs a directory"},
      {"play.sh", {"--data-dir", "--frames", "1"}, 2, "play.sh: --data-dir needs a directory"},
      {"play.sh", {"--cloud-dir="}, 2, "play.sh: --cloud-dir needs a directory"},
      {"play.sh", {"--data-dir=" + file}, 2, "play.sh: --data-dir: " + file + " is not a directory"},
      {"play.sh",
       {"--demo", "--cloud-dir", file},
       2,
       "play.sh: --cloud-dir: " + file + " is not a directory"},
      {"ship-settings.sh", {"--help"}, 0, "usage: scripts/ship-settings.sh BUILD_DIR CLOUD_DIR"},
      {"ship-settings.sh", {"{tmp}"}, 2, "usage: scripts/ship-settings.sh BUILD_DIR CLOUD_DIR"},
      {"play-test.sh", {"--help"}, 0, "usage: scripts/play-test.sh"},
      {"play-test.sh", {"now"}, 2, "play-test.sh: takes no arguments"},
      {"test.sh", {"--help"}, 0, "usage: scripts/test.sh [BUILD_DIR]"},
      {"test.sh", {"-DX=1"}, 2, "test.sh: the first argument is the build directory, not '-DX=1'"},
      {"fuzz.sh", {"--help"}, 0, "usage: scripts/fuzz.sh [SECONDS [TARGET...]]"},
      {"fuzz.sh", {"soon"}, 2, "fuzz.sh: SECONDS must be a whole number, not 'soon'"},
  };
  // The table holds bare script names to stay readable; the loop goes by reference so that the
  // rows themselves get the full path.
  for (Case& c : cases) c.program = script(c.program);
  runCases(cases);
  // A relative name, so it is looked up in the test's working directory. It guards the row where
  // --data-dir is followed directly by --frames.
  EXPECT_FALSE(fs::exists("--frames")) << "play.sh made a folder named after an option";
}

}  // namespace
