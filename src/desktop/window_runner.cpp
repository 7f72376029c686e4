#include "desktop/window_runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "desktop/frame_stats.h"
#include "desktop/game_window.h"
#include "desktop/png_writer.h"
#include "desktop/stderr_hold.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFirstFrame = 1.0f / 60.0f;

bool writeScreenshot(const std::string& path, const Screenshot& shot) {
  std::string error;
  if (!PngWriter::write(path, shot.width, shot.height, shot.rgb, error)) {
    std::cerr << "citydrive: " << error << "\n";
    return false;
  }
  return true;
}

// The work of the last frame beside its time, so that a slow frame can be told from a heavy scene.
std::string countsText(const GameWindow& window) {
  const RenderCounts& c = window.renderCounts();
  return ", draw calls " + std::to_string(c.drawCalls) + ", triangles " + std::to_string(c.triangles);
}

// Leaves SDL as it was found: when nothing of it ran before, all of it is shut down again, so that none of
// its helpers (the display connection, the message bus) outlive the call.
class SdlScope {
 public:
  SdlScope() : wasRunning_(SDL_WasInit(SDL_INIT_EVERYTHING) != 0) {}
  ~SdlScope() {
    if (!wasRunning_) SDL_Quit();
  }
  SdlScope(const SdlScope&) = delete;
  SdlScope& operator=(const SdlScope&) = delete;

 private:
  bool wasRunning_;
};

int play(engine::World& world, const WindowOptions& o) {
  if (o.width <= 0 || o.height <= 0) {
    std::cerr << "citydrive: the window needs a positive size, not " << o.width << "x" << o.height << "\n";
    return 2;
  }
  if (o.frames < 0 || o.frameStats < 0) {
    std::cerr << "citydrive: frame counts cannot be negative\n";
    return 2;
  }
  if (!o.screenshot.empty() && o.frames == 0 && !o.driver) {
    std::cerr << "citydrive: --screenshot needs --frames N (or a script) to know which frame to keep\n";
    return 2;
  }
  // Frame statistics measure what a frame costs, so they are not paced by the display's refresh.
  bool vsync = o.frameStats == 0;
  std::string error;
  auto window = GameWindow::open(world, o, vsync, error);
  if (!window) {
    std::cerr << "citydrive: " << error << "\n";
    return 1;
  }

  if (o.driver) {
    window->setScriptedPointer(true);
    int code = o.driver(*window);
    // A script leads to the screen to be measured; the measured frames follow it there.
    if (code == 0 && o.frameStats > 0 && !world.quitRequested()) {
      FrameStats stats;
      for (int frame = 0; frame <= o.frameStats; ++frame) {
        auto start = Clock::now();
        if (!window->playFrame(kFirstFrame)) break;
        if (frame > 0) stats.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
      std::cout << stats.summary() << countsText(*window) << std::endl;
    }
    if (!o.screenshot.empty()) {
      Screenshot shot;
      if (!window->playFrame(kFirstFrame, &shot) || !writeScreenshot(o.screenshot, shot)) return 1;
    }
    return code;
  }

  const int measured = o.frameStats > 0 ? o.frameStats + 1 : 0;
  const int last = std::max(o.frames, measured);
  FrameStats stats;
  bool kept = o.screenshot.empty();
  auto previous = Clock::now();
  float delta = kFirstFrame;
  for (int frame = 1; last == 0 || frame <= last; ++frame) {
    bool keep = !o.screenshot.empty() && frame == o.frames;
    Screenshot shot;
    auto start = Clock::now();
    if (!window->playFrame(delta, keep ? &shot : nullptr)) break;
    auto end = Clock::now();
    // The first frame builds GPU resources and lays out fonts; it is not what the game costs per frame.
    if (frame > 1 && frame <= measured)
      stats.add(std::chrono::duration<double, std::milli>(end - start).count());
    if (keep) {
      if (!writeScreenshot(o.screenshot, shot)) return 1;
      kept = true;
    }
    if (world.quitRequested() || (o.stopRequested && o.stopRequested())) break;
    // The engine clamps a long frame, so a stall never makes the game run faster afterwards.
    delta = std::chrono::duration<float>(end - previous).count();
    previous = end;
  }
  if (o.frameStats > 0) std::cout << stats.summary() << countsText(*window) << std::endl;
  if (!kept) {
    std::cerr << "citydrive: the run ended before frame " << o.frames << "; no screenshot was written\n";
    return 1;
  }
  return 0;
}

}  // namespace

bool displayAvailable() {
  // Without a display SDL falls back to drivers that draw into no window at all; a run that only gets those
  // is headless, unless they were asked for.
  auto real = [] {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    bool standIn = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    return !standIn || (wanted && SDL_strcasecmp(wanted, driver) == 0);
  };
  if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_GetNumVideoDisplays() > 0 && real();
  SdlScope scope;
  StderrHold hold;
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetNumVideoDisplays() > 0 && real();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

int runWindow(engine::World& world, const WindowOptions& options) {
  SdlScope scope;
  return play(world, options);
}

}  // namespace desktop
