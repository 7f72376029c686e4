#pragma once
// The citydrive command line.
#include <optional>
#include <string>

namespace app {

struct Options {
  std::string dataDir;
  std::string cloudDir;
  std::string contentDir;
  // Stands in for the game's content host when the remote content catalogue fetches; empty fetches from the
  // host itself.
  std::string contentHost;
  bool headless = false;
  // Plays a script in the window instead of headless: every frame is drawn and clicks are pointer clicks.
  bool window = false;
  // Frames to play before quitting; 0 plays until the game quits (or the script ends).
  int frames = 0;
  // The frame step of a headless run, in seconds.
  float frameStep = 1.0f / 60.0f;
  std::string script;
  std::string startScene;
  std::string screenshot;
  int frameStats = 0;
  bool demo = false;
  // Enables the testers' cheat field in the menu.
  bool testerTools = false;
  // How long an account session lasts on this device before the player must sign in again; 0 keeps the
  // service's own default (30 days).
  int sessionLifetimeSeconds = 0;
  bool help = false;
};

// Parses argv; on a bad command line returns nullopt and sets `error`. The whole line is checked even when it
// asks for --help, so that a wrapper script can check a command line without starting the game.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);
// Why these options need a window (a screenshot, frame statistics), or empty when a headless run can do them.
std::string needsWindow(const Options& options);
const char* usage();
// $XDG_DATA_HOME/citydrive, else ~/.local/share/citydrive.
std::string defaultDataDir();

}  // namespace app
