#include "desktop/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace desktoptest {

// The environment is set once, while the test process starts its display and before it starts any thread of
// its own; nothing reads it concurrently.
// NOLINTBEGIN(concurrency-mt-unsafe)
namespace {
// Sanitizer options are one colon-separated variable; what the caller set there stays.
[[maybe_unused]] void addOption(const char* variable, const std::string& option) {
  const char* old = std::getenv(variable);
  std::string value = old && *old ? std::string(old) + ":" + option : option;
  setenv(variable, value.c_str(), 1);
}
}  // namespace

bool XvfbServer::start(std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "cannot make a pipe";
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    // Xvfb picks a free display number and writes it to this descriptor once it accepts clients.
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    why = "cannot fork";
    return false;
  }
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pollfd p{fds[0], POLLIN, 0};
  while (std::chrono::steady_clock::now() < deadline) {
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not start (is the xvfb package installed?)";
    return false;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
#ifdef CITYDRIVE_KEEP_MODULES_LOADED
  // The sanitizer build: the GL driver's and the system libraries' own leftovers are not leaks of the game.
  addOption("LSAN_OPTIONS", "suppressions=" CITYDRIVE_SOURCE_DIR "/tests/desktop/sanitizer/window_run.supp");
  addOption("ASAN_OPTIONS", "verify_asan_link_order=0");
  setenv("LD_PRELOAD", CITYDRIVE_KEEP_MODULES_LOADED, 1);
#endif
  return true;
}
// NOLINTEND(concurrency-mt-unsafe)

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace desktoptest
