#pragma once
// Runs the game without a window: a fixed frame step, an optional frame budget and an optional script.
#include "app/application.h"

namespace app {

// The process's exit code: 0 after a normal quit, 2 when the script failed.
int runHeadless(Application& app);

}  // namespace app
