#pragma once
// The game in the window front end: the window's options from the command line, a play-test script driven
// through the window, and the embedded ad network's banners and full-screen adverts drawn over the game. The
// app library itself does not link the window; this small library is the seam between the two.
#include "app/application.h"

namespace app {

// True when a window can be opened on this machine's display.
bool displayAvailable();

// Plays the running game in a window until it closes or the game quits; the process's exit code.
int playInWindow(Application& application);

}  // namespace app
