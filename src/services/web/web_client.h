#pragma once
// Makes web requests. The game holds one client and never knows which transport stands behind it: the
// embedded libcurl client in the app, a scripted fake in tests.
#include <memory>
#include <string>

#include "services/web/web_request.h"

namespace services {

class WebClient {
 public:
  virtual ~WebClient() = default;
  // A GET request for url, not yet sent.
  virtual std::shared_ptr<WebRequest> get(std::string url) = 0;
};

}  // namespace services
