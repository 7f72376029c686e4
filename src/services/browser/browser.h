#pragma once
// Opens a web address in the player's browser. The game only asks; the front end decides how (a desktop
// browser, or nothing but a log line when there is no window).
#include <string>

namespace services {

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void openUrl(const std::string& url) = 0;
};

}  // namespace services
