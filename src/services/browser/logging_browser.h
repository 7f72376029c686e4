#pragma once
// The browser of a run without a window: it writes the address it was asked to open to the log, so that a
// headless run and its play-test scripts still show which link a button followed.
#include "engine/log.h"
#include "services/browser/browser.h"

namespace services {

class LoggingBrowser : public Browser {
 public:
  // The log must outlive the browser.
  explicit LoggingBrowser(engine::Log& log) : log_(log) {}
  void openUrl(const std::string& url) override;

 private:
  engine::Log& log_;
};

}  // namespace services
