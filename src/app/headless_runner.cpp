#include "app/headless_runner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/quit_signals.h"

namespace app {

int runScript(Application& app, const ScriptHooks& hooks) {
  engine::World& world = app.world();
  const Options& o = app.options();
  // One frame opens the first scene, so that a script starts with it on screen.
  if (hooks.frame)
    hooks.frame(o.frameStep);
  else
    world.step(o.frameStep);
  ScriptRunner runner(world, o.frameStep, std::cout, hooks);
  std::string error;
  if (!runner.runFile(o.script, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  return 0;
}

int runHeadless(Application& app) {
  engine::World& world = app.world();
  const Options& o = app.options();
  int code = 0;
  if (!o.script.empty()) {
    // A quit signal ends the script after its current line, as its own "quit" would.
    ScriptHooks hooks;
    hooks.frame = [&world](float delta) {
      world.step(delta);
      if (QuitSignals::received()) world.requestQuit();
    };
    code = runScript(app, hooks);
  } else {
    int frames = o.frames > 0 ? o.frames : o.frameStats;
    if (frames == 0) {
      std::cerr << "citydrive: running headless until the game quits (Ctrl+C to stop)\n";
      frames = -1;
    }
    // An open-ended run keeps pace with the clock, as a window would; a counted one runs flat out.
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; frames < 0 || i < frames; ++i) {
      world.step(o.frameStep);
      if (world.quitRequested() || QuitSignals::received()) break;
      if (frames < 0) {
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<float>(o.frameStep));
        std::this_thread::sleep_until(next);
      }
    }
  }
  return code;
}

}  // namespace app
