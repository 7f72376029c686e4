#pragma once
// Keeps what native libraries print to standard error off the console for a while: the sound libraries
// under SDL (alsa-lib, the sound server clients) and the display clients it probes (the Wayland client's
// XDG_RUNTIME_DIR complaint) print their own lines when there is no device or display. While a hold lives,
// standard error goes to a scratch file; when it ends, the game's own log lines written meanwhile by other
// threads are passed on and the rest is dropped, so the player sees only what the game itself says.
#include <cstdio>

namespace desktop {

class StderrHold {
 public:
  StderrHold();
  ~StderrHold();
  StderrHold(const StderrHold&) = delete;
  StderrHold& operator=(const StderrHold&) = delete;

 private:
  void release();

  std::FILE* scratch_ = nullptr;
  int saved_ = -1;
};

}  // namespace desktop
