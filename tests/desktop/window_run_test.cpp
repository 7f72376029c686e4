// The real executable in a window on a private X server: what its screenshots show for certain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/run_process.h"
#include "desktop/mat4.h"
#include "desktop/png_image.h"
#include "desktop/xvfb_server.h"
#include "support/test_support.h"

using apptest::runCitydrive;
using desktoptest::difference;
using desktoptest::PngImage;
using desktoptest::Rgb;

namespace {

// Where the demo puts things in a 1280x720 window.
const engine::Rect kButton{540, 560, 200, 70};
// The area compared before and after the click; the notice test looks just below its middle.
const engine::Rect kCountLabel{440, 40, 400, 60};
const engine::Rect kCentre{540, 260, 200, 200};
// A patch with nothing in front of the background, used to check the clear colour and that no red
// strays there.
const engine::Rect kEmptySky{40, 300, 200, 100};
// The demo camera's background colour, (0.45, 0.6, 0.85) in bytes.
const Rgb kBackground{115, 153, 217};

// Red has to be bright and more than twice each other channel. (200, 60, 60) passes; white fails
// because 255 is not above 510, and the background fails because 115 is not above 120.
bool isRed(Rgb c) {
  return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
}

// Gives each test an X server and a temporary directory of its own, so screenshots and saved data
// do not pass from one test to another.
class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // Skipping in SetUp keeps the test body from running, so a machine without the server reports
    // a skip and not a failure.
    if (!xvfb_.start(why)) GTEST_SKIP() << "no X server for the window tests: " << why;
  }

  std::string path(const std::string& name) const { return (tmp_.path() / name).string(); }

  // A failed load is recorded but does not end the test; the caller still gets an image object, so
  // tests that depend on its size assert it.
  PngImage load(const std::string& file) {
    PngImage image;
    std::string why;
    EXPECT_TRUE(image.load(file, why)) << why;
    return image;
  }

  desktoptest::XvfbServer xvfb_;
  testing_support::TempDir tmp_;
};

TEST_F(WindowRun, DemoScreenshotShowsTheCubeTheButtonAndTheBackground) {
  auto r = runCitydrive(
      {"--demo", "--data-dir", path("data"), "--screenshot", path("demo.png"), "--frames", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  PngImage shot = load(path("demo.png"));
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);
  EXPECT_GT(shot.distinctColours(), 50u) << "the picture is blank";
  // The mean over the patch allows a small difference from the exact bytes, where a wrong clear
  // colour would be much further off.
  EXPECT_LT(difference(shot.mean(kEmptySky), kBackground), 12);
  EXPECT_GT(difference(shot.mean(kButton), kBackground), 90) << "the button does not show";
  // The centre area has 200 * 200 = 40000 pixels, so the cube needs to cover only a small part of
  // it, whatever its exact outline.
  EXPECT_GT(shot.count(kCentre, isRed), 3000) << "the red cube is not at the centre";
  EXPECT_EQ(shot.count(kEmptySky, isRed), 0);
}

// Two runs differ in the click and the print: both scripts wait three frames first, so the change
// in the label's pixels can be put down to the click.
TEST_F(WindowRun, ScriptedPointerClickPressesTheButtonAndRedrawsTheLabel) {
  testing_support::writeFile(path("wait.script"), "frames 3\n");
  testing_support::writeFile(path("click.script"),
                             "frames 3\nclick Canvas/Press\nprint label Canvas/Count\n");
  auto before = runCitydrive({"--demo", "--window", "--data-dir", path("data"), "--script",
                              path("wait.script"), "--screenshot", path("before.png")});
  ASSERT_EQ(before.exitCode, 0) << before.err;
  auto after = runCitydrive({"--demo", "--window", "--data-dir", path("data"), "--script",
                             path("click.script"), "--screenshot", path("after.png")});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  // The whole output is compared, so the click must have counted exactly once and the label must
  // hold the new text by the time print runs.
  EXPECT_EQ(after.out, "label Canvas/Count = Pressed 1 times\n");

  PngImage a = load(path("before.png")), b = load(path("after.png"));
  ASSERT_EQ(a.width(), b.width());
  int changed = 0;
  for (int y = static_cast<int>(kCountLabel.y); y < kCountLabel.y + kCountLabel.h; ++y)
    for (int x = static_cast<int>(kCountLabel.x); x < kCountLabel.x + kCountLabel.w; ++x)
      if (difference(a.at(x, y), b.at(x, y)) > 60) ++changed;
  // The label covers 400 * 60 = 24000 pixels. Only clear changes of colour are counted, and a
  // changed text needs a small share of them.
  EXPECT_GT(changed, 100) << "the label's pixels did not change";
}

TEST_F(WindowRun, ABoxCastsItsShadowAwayFromTheLight) {
  // A box over the ground, lit from the left at 45 degrees: its shadow lies on the ground to its right, also
  // when the box itself is out of the picture, high up to the left.
  struct Case {
    const char* name;
    const char* boxPosition;
  };
  // The light falls one unit to the right for each unit down, so both boxes throw their shadow to
  // the same place: from x = 0, height 1 it lands at x = 1, and from x = -8, height 9 also at x =
  // 1.
  const Case cases[] = {{"in view", "[0, 1, 0]"}, {"out of view", "[-8, 9, 0]"}};
  auto content = tmp_.path() / "content";
  std::filesystem::create_directories(content / "scenes");
  std::filesystem::create_directories(content / "materials");
  testing_support::writeFile(content / "materials/Grey.material",
                             R"({"format": 1, "shader": "Standard", "color": [0.6, 0.6, 0.6]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene file is rewritten for each case and differs in the box's position alone.
    testing_support::writeFile(content / "scenes/Shadow.scene",
                               std::string(R"({"format": 1, "objects": [
    {"name": "Camera", "position": [0, 8, -8], "rotation": [45, 0, 0], "components": [{"type": "Camera", "main": true}]},
    {"name": "Sun", "rotation": [45, 90, 0], "components": [{"type": "Light"}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [40, 1, 40], "materials": ["Grey"]}]},
    {"name": "Box", "position": )") +
                                   c.boxPosition +
                                   R"(, "components": [{"type": "MeshRenderer", "materials": ["Grey"]}]}
  ]})");
    auto r = runCitydrive({"--content-dir", content.string(), "--scene", "Shadow", "--data-dir", path("data"),
                           "--screenshot", path("shadow.png"), "--frames", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngImage shot = load(path("shadow.png"));

    // This has to match the scene's camera in position, rotation and field of view, or the ground
    // points would be looked up at the wrong pixels.
    desktop::Mat4 viewProj = desktop::Mat4::perspective(60, 1280.0f / 720.0f, 0.1f, 1000) *
                             desktop::Mat4::view({0, 8, -8}, engine::Quat::euler({45, 0, 0}));
    auto brightness = [&](engine::Vec3 ground) {
      engine::Vec3 ndc = viewProj.project(ground);
      // Image rows count downwards while projected y points up, hence 1 - ndc.y.
      float x = (ndc.x + 1) / 2 * 1280, y = (1 - ndc.y) / 2 * 720;
      // The mean of a 7 by 7 block round the point keeps a single odd pixel from deciding the
      // result.
      Rgb c = shot.mean({x - 3, y - 3, 7, 7});
      return c.r + c.g + c.b;
    };
    // The three points lie on the ground along the light's direction: in the shadow at x = 1, on
    // the side towards the light at x = -2, and past the shadow's end at x = 3.5.
    int shaded = brightness({1, 0, 0}), lit = brightness({-2, 0, 0}), beyond = brightness({3.5f, 0, 0});
    // The limits are relative to the lit ground, not fixed colours: if lit is 400, the shadow must
    // be below 300 and the ground beyond it above 360.
    EXPECT_LT(shaded, lit * 3 / 4) << "no shadow to the right of the box";
    EXPECT_GT(beyond, lit * 9 / 10) << "the shadow reaches too far";
  }
}

TEST_F(WindowRun, FrameStatsPrintOneLineOfMilliseconds) {
  auto r = runCitydrive({"--demo", "--data-dir", path("data"), "--frame-stats", "10"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int frames = 0, used = 0, drawCalls = -1;
  long long triangles = -1;
  double median = -1, p99 = -1, max = -1;
  // sscanf does not count %n in its result, so six values read means a full match although seven
  // addresses are passed. %n then stores how many characters were consumed.
  int read = std::sscanf(
      r.out.c_str(), "frames %d: median %lf ms, p99 %lf ms, max %lf ms, draw calls %d, triangles %lld\n%n",
      &frames, &median, &p99, &max, &drawCalls, &triangles, &used);
  ASSERT_EQ(read, 6) << r.out;
  // Any further text after the line would leave used smaller than the output's size.
  EXPECT_EQ(static_cast<size_t>(used), r.out.size()) << "more than one line: " << r.out;
  EXPECT_EQ(frames, 10);
  EXPECT_GT(median, 0);
  // The median cannot exceed the 99th percentile, nor that the maximum, whatever the machine's
  // speed.
  EXPECT_LE(median, p99);
  EXPECT_LE(p99, max);
  // The demo's cube lit and in the shadow map, and the sky behind it.
  EXPECT_GE(drawCalls, 3);
  // A cube alone has 12 triangles, two for each of its six faces.
  EXPECT_GE(triangles, 12);
}

TEST_F(WindowRun, OptionsThatCannotWorkAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // Options that contradict each other or lack a partner exit with 2; a screenshot path that
  // cannot be written is a failure of the run and exits with 1.
  const Case cases[] = {
      {{"--screenshot", path("x.png")}, 2, "--screenshot needs --frames N"},
      {{"--screenshot", "/nonexistent/dir/x.png", "--frames", "2"}, 1, "cannot write /nonexistent/dir/x.png"},
      {{"--window", "--headless"}, 2, "--window and --headless cannot be used together"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--demo", "--data-dir", path("data")};
    // The case's options come after the common ones, so each refusal happens in an otherwise
    // ordinary demo run.
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    auto r = runCitydrive(args);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(WindowRun, ProgressLostToDamageIsShownAsANotice) {
  // Where the notice sits: across the top, under the demo's count label.
  const engine::Rect notice{440, 84, 400, 20};
  struct Case {
    bool damaged;
    const char* name;
  };
  // The fresh start is the control: it shows that the red pixels come from the damage and are not
  // part of the demo's usual picture.
  for (const Case c : {Case{false, "a fresh start"}, Case{true, "both copies damaged"}}) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir data;
    if (c.damaged) {
      // Both the file and its backup are spoilt, so there is no good copy to fall back on and the
      // progress really is lost.
      testing_support::writeFile(data.path() / "prefs", "garbage");
      testing_support::writeFile(data.path() / "prefs.bak", "garbage");
    }
    auto r = runCitydrive(
        {"--demo", "--data-dir", data.str(), "--screenshot", path("notice.png"), "--frames", "3"});
    // Damaged data must not stop the game: the run still ends normally and draws its frames.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngImage shot = load(path("notice.png"));
    int red = shot.count(notice, isRed);
    if (c.damaged) {
      // The strip has 400 * 20 = 8000 pixels, so more than a quarter of it has to be red.
      EXPECT_GT(red, 2000) << "no notice";
    } else {
      EXPECT_EQ(red, 0);
    }
  }
}

TEST_F(WindowRun, EveryLineOnTheConsoleIsTheGamesOwnWhateverTheSoundLibrariesFind) {
  // The real audio back end, not the test's silent one: on a machine without a sound card its libraries
  // would print their own lines.
  apptest::ProcessEnv env{{"SDL_AUDIODRIVER"}, {}};
  // The sanitizer build's own report of the leaks it was told to ignore is not the game's either.
  // Read on the test's only thread; nothing sets the environment while it runs.
  // NOLINTNEXTLINE(concurrency-mt-unsafe)
  if (const char* lsan = std::getenv("LSAN_OPTIONS"))
    env.set.push_back({"LSAN_OPTIONS", std::string(lsan) + ":print_suppressions=0"});
  // Standard error is captured from the whole process, so lines printed by libraries inside it are
  // caught as well as the game's.
  auto r = apptest::runProgram("citydrive", {"--demo", "--data-dir", path("data"), "--frames", "3"}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) {
    // These four prefixes mark the game's own lines; any other beginning fails the test and is
    // printed in full.
    bool ours = line.starts_with("[info] ") || line.starts_with("[warning] ") ||
                line.starts_with("[error] ") || line.starts_with("citydrive: ");
    EXPECT_TRUE(ours) << "a line that is not the game's: " << line;
  }
  // Counting line ends also bounds how much the game itself says in such a short run.
  EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
}

TEST(WindowWithoutDisplay, HeadlessIsSaidAndWhatNeedsAWindowIsRefused) {
  // No display of any kind, and no driver forced: what a server or a CI machine has.
  const apptest::ProcessEnv noDisplay{{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
                                      {}};
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // Asking for a window outright fails with 1 when there is no display, while a plain run falls
  // back to headless and succeeds. Options that depend on drawn frames are refused with 2 and not
  // ignored.
  const Case cases[] = {
      {{"--window", "--frames", "1"}, 1, "citydrive: --window needs a display, and none was found"},
      {{"--frames", "1"}, 0, "citydrive: no display found; running headless"},
      {{"--frames", "2", "--screenshot", "{shot}"},
       2,
       "--screenshot draws a frame, which needs a window, and this run is headless"},
      {{"--frame-stats", "3"},
       2,
       "--frame-stats times drawn frames, which needs a window, and this run is headless"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A new directory for each case means that whatever exists in it afterwards was written by
    // this run.
    testing_support::TempDir tmp;
    std::vector<std::string> args = {"--demo", "--data-dir", (tmp.path() / "data").string()};
    // The table is built before the directory exists, so {shot} is replaced by the real path here.
    for (const std::string& a : c.args)
      args.push_back(a == "{shot}" ? (tmp.path() / "shot.png").string() : a);
    auto r = apptest::runProgram("citydrive", args, noDisplay);
    EXPECT_EQ(r.exitCode, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Looking for a display must not let the display clients' own complaints through.
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.starts_with("citydrive: ") || line.starts_with("[")) << "not the game's: " << line;
    // The game's own messages do not name this variable, so finding it would mean a library's
    // complaint about its absence got through.
    EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "shot.png"));
    if (c.code != 0) {
      // A refusal has to come before the data directory is created, so that a mistyped command
      // leaves nothing behind.
      EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data")) << "a refused run wrote its data";
    }
  }
}

}  // namespace
