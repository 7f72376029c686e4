/*
 * Turns each request to open an address into one log line.
 */
#include "services/browser/logging_browser.h"

namespace services {

void LoggingBrowser::openUrl(const std::string& url) {
  log_.info("Opening in the browser: " + url);
}

}  // namespace services
