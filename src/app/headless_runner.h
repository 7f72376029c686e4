#pragma once
// Runs the game without a window: a fixed frame step, an optional frame budget and an optional script.
#include "app/application.h"
#include "app/script_runner.h"

namespace app {

// Plays the script of the options against the application's world, its frames and clicks going through
// `hooks`. The exit code: 0 when the script ran to its end, 2 when a line failed (the reason is printed).
int runScript(Application& app, const ScriptHooks& hooks);

// Plays until the game quits, the frames of the options are played, the script ends or a quit signal comes.
// The process's exit code: 0 after a normal quit, 2 when the script failed. Saving is left to
// Application::quit.
int runHeadless(Application& app);

}  // namespace app
