#pragma once
// The game in a window: a resizable SDL2 window with an OpenGL 3.3 core context, the world drawn from its
// main camera, the UI model drawn with Dear ImGui, keyboard, mouse and controller input, and tones for audio
// sources.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"

namespace desktop {

// Plays a window run frame by frame instead of in real time, as a play-test script does.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  // Plays and draws one frame of `delta` seconds.
  virtual void frame(float delta) = 0;
  // A pointer click at the centre of the button's rectangle, taking the mouse's path: pressed in one frame,
  // released in the next, then one more frame in which the game handles it. False, with the reason in
  // `error`, when the button is on no canvas.
  virtual bool click(const engine::Button& button, float delta, std::string& error) = 0;
};

// What the advertising service shows over the game: banners along the top or bottom edge and at most one
// full-screen advert with the time it still plays.
struct AdOverlay {
  struct Banner {
    bool top = true;
    int width = 320;
    int height = 50;
    std::string text;
  };
  std::vector<Banner> banners;
  bool fullScreen = false;
  std::string fullScreenText;
  double secondsLeft = 0;
};

// How the window reads the adverts and closes a full-screen one; both empty when there are no adverts.
struct AdOverlaySource {
  std::function<AdOverlay()> state;
  std::function<void()> closeFullScreen;
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  // With `frames`: a PNG of that frame, then exit. With a driver: a PNG of one more frame after it returns.
  std::string screenshot;
  // Frames to play before the run ends; 0 plays until the window closes or the game quits.
  int frames = 0;
  // Frames to time after one warm-up frame, then print their median, 99th percentile and maximum.
  int frameStats = 0;
  // Runs instead of the real-time loop; its result is the exit code.
  std::function<int(WindowControl&)> driver;
  AdOverlaySource ads;
  // Asked once a frame; true ends the real-time loop as if the window had been closed.
  std::function<bool()> stopRequested;
  // A line shown over the game for its first seconds, for news the player must not miss; empty for none.
  std::string notice;
};

// True when SDL can open a real video display (for X11: DISPLAY is set and the server answers). SDL's own
// offscreen and dummy drivers count only when SDL_VIDEODRIVER asks for them by name.
bool displayAvailable();

// Runs until the window closes, the game quits or the options' frames are played. Returns the process's exit
// code: 0 normally, 1 when the window, the GL context or the screenshot fails, 2 for options that do not fit.
int runWindow(engine::World& world, const WindowOptions& options);

}  // namespace desktop
