#pragma once
// A private X server for the window tests: Xvfb on a display number it picks itself, so that tests running in
// parallel never share one. While it runs, child processes see it as DISPLAY and draw with Mesa's software
// renderer, and SDL plays sound into its dummy driver.
#include <sys/types.h>

#include <string>

namespace desktoptest {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // False, with the reason in `why`, when Xvfb is missing or does not come up within a few seconds.
  bool start(std::string& why);
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace desktoptest
