#pragma once
// Plays a play-test script against a running world, one command a line:
//   frames N | seconds S                  step frames, or game time
//   click PATH                            click the button at PATH (then one frame)
//   type PATH TEXT                        type TEXT into the input field at PATH (then one frame)
//   slider PATH VALUE | toggle PATH on|off
//   switch PATH on|off                    switches the object at PATH on or off (then one frame)
//   stats N                               plays N frames and prints "stats = " and their frame times
//                                         (in a window only)
//   press KEY | release KEY | tap KEY     keys by name (LeftArrow, Return, R, ...); tap holds one frame
//   wait scene NAME [SECONDS]             step until NAME is the active scene (default 30 s of game time)
//   wait active PATH [SECONDS]            step until the object at PATH is active in the hierarchy
//   wait interactable PATH [SECONDS]      step until the button at PATH is interactable
//   wait line TEXT                        step until the log has the line TEXT (up to 30 s of game time)
//                                         (waits keep game time from running ahead of the clock)
//   print pref KEY int|float|string       prints "pref KEY = VALUE" ("<absent>" when the store lacks it)
//   print label PATH | print active PATH | print scene
//   print tagged TAG                      prints "tagged TAG = N lowest Y": the active objects with TAG and
//                                         the height of the lowest of them
//   print position PATH                   prints "position PATH = X Y Z" (world, one decimal)
//   print material PATH                   prints "material PATH = NAME R G B A": the first material of the
//                                         object's renderer and its main colour (two decimals)
//   quit                                  quit normally (the store is flushed)
// Blank lines and lines starting with '#' are skipped. PATH is "Root/Child/..." in the open scenes.
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"

namespace app {

// How a script's frames are played and its clicks delivered. Left empty, a frame is one world step and a
// click is posted as a UI event followed by one frame; a window run draws every frame and clicks with its
// pointer.
struct ScriptHooks {
  std::function<void(float delta)> frame;
  // False, with the reason in `error`, when the click cannot be made.
  std::function<bool(const engine::Button& button, float delta, std::string& error)> click;
  // Plays `frames` frames and answers the summary of their frame times; empty where nothing can be measured.
  std::function<std::string(int frames, float delta)> measure;
};

class ScriptRunner {
 public:
  ScriptRunner(engine::World& world, float frameStep, std::ostream& out, ScriptHooks hooks = {})
      : world_(world), frameStep_(frameStep), out_(out), hooks_(std::move(hooks)) {}
  // False, with "FILE:LINE: reason" in `error`, at the first line that cannot run.
  bool runFile(const std::string& path, std::string& error);
  bool runText(const std::string& text, const std::string& name, std::string& error);

  // One line being run, as its command sees it; the commands live beside the runner's definition.
  struct Call;

 private:
  bool runLine(const std::string& line, std::string& error);
  bool stepUntil(const std::function<bool()>& done, float seconds);
  void step();

  engine::World& world_;
  float frameStep_;
  std::ostream& out_;
  ScriptHooks hooks_;
};

}  // namespace app
