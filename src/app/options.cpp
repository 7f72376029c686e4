/*
 * Turns the command line into an Options value in one pass over the arguments, then fills in the
 * folders that were not given and refuses combinations that cannot work. The first problem ends
 * the parse with nullopt and its reason in `error`. When an option that takes a value is repeated,
 * the last one wins.
 */
#include "app/options.h"

#include <cstdlib>
#include <string_view>

#include "engine/text_format.h"

namespace app {

// Nothing ties this text to the chain of names in parseOptions, so a new option has to be added in
// both.
const char* usage() {
  return "usage: citydrive [options]\n"
         "  --data-dir DIR      where progress and downloaded content live (default "
         "~/.local/share/citydrive)\n"
         "  --cloud-dir DIR     the embedded account service and database (default DATA/cloud)\n"
         "  --content-dir DIR   the game's built-in content\n"
         "  --content-host URL  fetch the remote content catalogue from URL in place of the game's content\n"
         "                      host (for example the file:// folder the build lays it out in)\n"
         "  --headless          run without a window\n"
         "  --frames N          play N frames, then quit\n"
         "  --frame-step S      seconds per frame of a headless run (default 0.016667)\n"
         "  --script FILE       play a play-test script (implies --headless unless --window)\n"
         "  --window            use the window, never the headless fallback; a script then draws its frames\n"
         "                      and clicks with the pointer\n"
         "  --scene NAME        open this scene first instead of the start-up screen\n"
         "  --demo              open the small demo scene\n"
         "  --tester-tools      enable the testers' cheat field in the menu (Left Ctrl + \\ opens it)\n"
         "  --screenshot FILE   write a PNG of the last frame (with --frames)\n"
         "  --frame-stats N     play N frames and print frame time statistics (without vsync)\n"
         "  --session-lifetime S  seconds an account session lasts on this device (default 30 days)\n"
         "An option's value may also follow an equals sign: --data-dir=DIR.\n";
}

// Read once while the command line is parsed, before any thread starts, and the game never sets variables.
// NOLINTBEGIN(concurrency-mt-unsafe)
std::string defaultDataDir() {
  // A variable that is set but empty counts as unset. The last resort is a folder relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/citydrive";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/citydrive";
  return "citydrive-data";
}
// NOLINTEND(concurrency-mt-unsafe)

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // "--option=value" is the same as "--option value".
    std::optional<std::string> inlineValue;
    // Only the first equals sign splits, so "--data-dir=a=b" gives the name "--data-dir" and the
    // value "a=b".
    if (size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = std::string(a.substr(eq + 1));
      a = a.substr(0, eq);
    }
    // Without an inline value this takes the next argument and moves `i` past it, whatever it
    // looks like: "--script --demo" plays a file called "--demo".
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= argc) {
        error = std::string(a) + " needs " + what;
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    auto flag = [&](bool& out) {
      // "--demo=" is refused too, because an empty inline value is still a value.
      if (inlineValue) {
        error = std::string(a) + " takes no value";
        return false;
      }
      out = true;
      return true;
    };
    auto count = [&](int& out) {
      auto v = value("a number");
      if (!v) return false;
      auto n = engine::parseInt32(*v);
      // Zero passes, and reads the same as leaving the option out where the code tests for more
      // than zero, as needsWindow does with frameStats.
      if (!n || *n < 0) {
        error = std::string(a) + " needs a whole number, not '" + *v + "'";
        return false;
      }
      out = *n;
      return true;
    };
    auto text = [&](std::string& out) {
      auto v = value("a value");
      if (!v) return false;
      // Refusing "--data-dir=" here lets the defaults after the loop treat an empty string as "not
      // given".
      if (v->empty()) {
        error = std::string(a) + " needs a value, not an empty one";
        return false;
      }
      out = std::move(*v);
      return true;
    };
    bool ok = true;
    if (a == "--help" || a == "-h") {
      // Help does not end the parse, so a bad option after it still fails.
      ok = flag(o.help);
    } else if (a == "--headless") {
      ok = flag(o.headless);
    } else if (a == "--window") {
      ok = flag(o.window);
    } else if (a == "--demo") {
      ok = flag(o.demo);
    } else if (a == "--tester-tools") {
      ok = flag(o.testerTools);
    } else if (a == "--data-dir") {
      ok = text(o.dataDir);
    } else if (a == "--cloud-dir") {
      ok = text(o.cloudDir);
    } else if (a == "--content-dir") {
      ok = text(o.contentDir);
    } else if (a == "--content-host") {
      ok = text(o.contentHost);
    } else if (a == "--script") {
      ok = text(o.script);
    } else if (a == "--scene") {
      ok = text(o.startScene);
    } else if (a == "--screenshot") {
      ok = text(o.screenshot);
    } else if (a == "--frames") {
      ok = count(o.frames);
    } else if (a == "--frame-stats") {
      ok = count(o.frameStats);
    } else if (a == "--session-lifetime") {
      ok = count(o.sessionLifetimeSeconds);
    } else if (a == "--frame-step") {
      auto v = value("seconds");
      if (!v) return std::nullopt;
      auto s = engine::parseFloat(*v);
      if (!s || *s <= 0 || *s > 1) {
        error = "--frame-step needs seconds between 0 and 1, not '" + *v + "'";
        return std::nullopt;
      }
      o.frameStep = *s;
    } else {
      // No value has been taken on this path, so argv[i] is still the whole argument, including
      // any "=value" part that was cut from `a`.
      error = "unknown option '" + std::string(argv[i]) + "'";
      return std::nullopt;
    }
    if (!ok) return std::nullopt;
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  // Must follow the line above, since it builds on the final data folder: "--data-dir /tmp/x"
  // alone gives "/tmp/x/cloud".
  if (o.cloudDir.empty()) o.cloudDir = o.dataDir + "/cloud";
  if (o.window && o.headless) {
    error = "--window and --headless cannot be used together";
    return std::nullopt;
  }
  // Set after the conflict check but before the window check, so that "--script a --screenshot b"
  // without --window is refused below as a headless run.
  if (!o.script.empty() && !o.window) o.headless = true;
  if (o.headless) {
    if (std::string why = needsWindow(o); !why.empty()) {
      error = why + ", and this run is headless";
      return std::nullopt;
    }
  }
  return o;
}

// Returns a clause without a full stop, because parseOptions appends its own ending; empty means
// that no option needs a window. With both options given, only the screenshot is named.
std::string needsWindow(const Options& options) {
  if (!options.screenshot.empty()) return "--screenshot draws a frame, which needs a window";
  if (options.frameStats > 0) return "--frame-stats times drawn frames, which needs a window";
  return {};
}

}  // namespace app
