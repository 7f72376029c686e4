#include "app/options.h"

#include <cstdlib>
#include <string_view>

#include "engine/text_format.h"

namespace app {

const char* usage() {
  return "usage: citydrive [options]\n"
         "  --data-dir DIR      where progress and downloaded content live (default "
         "~/.local/share/citydrive)\n"
         "  --cloud-dir DIR     the embedded account service and database (default DATA/cloud)\n"
         "  --content-dir DIR   the game's built-in content\n"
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
         "  --session-lifetime S  seconds an account session lasts on this device (default 30 days)\n";
}

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/citydrive";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/citydrive";
  return "citydrive-data";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs " + what;
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    auto count = [&](int& out) {
      auto v = value("a number");
      if (!v) return false;
      auto n = engine::parseInt32(*v);
      if (!n || *n < 0) {
        error = std::string(a) + " needs a whole number, not '" + *v + "'";
        return false;
      }
      out = *n;
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--tester-tools") {
      o.testerTools = true;
    } else if (a == "--data-dir" || a == "--cloud-dir" || a == "--content-dir" || a == "--script" ||
               a == "--scene" || a == "--screenshot") {
      auto v = value("a value");
      if (!v) return std::nullopt;
      if (a == "--data-dir") o.dataDir = *v;
      if (a == "--cloud-dir") o.cloudDir = *v;
      if (a == "--content-dir") o.contentDir = *v;
      if (a == "--script") o.script = *v;
      if (a == "--scene") o.startScene = *v;
      if (a == "--screenshot") o.screenshot = *v;
    } else if (a == "--frames") {
      if (!count(o.frames)) return std::nullopt;
    } else if (a == "--frame-stats") {
      if (!count(o.frameStats)) return std::nullopt;
    } else if (a == "--session-lifetime") {
      if (!count(o.sessionLifetimeSeconds)) return std::nullopt;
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
      error = "unknown option '" + std::string(a) + "'";
      return std::nullopt;
    }
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  if (o.cloudDir.empty()) o.cloudDir = o.dataDir + "/cloud";
  if (o.window && o.headless) {
    error = "--window and --headless cannot be used together";
    return std::nullopt;
  }
  if (!o.script.empty() && !o.window) o.headless = true;
  return o;
}

}  // namespace app
