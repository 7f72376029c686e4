#pragma once
// The embedded web client: libcurl on one worker thread that drives every transfer through a single multi
// handle. Only file://, http:// and https:// are fetched, https with certificate and host checks on.
#include <cstddef>
#include <memory>
#include <string>

#include "services/web/web_client.h"

namespace services {

class CurlTransferWorker;

class CurlWebClient : public WebClient {
 public:
  struct Settings {
    // A larger body (announced or received) ends the request as a DataProcessingError.
    size_t maxBodyBytes = size_t{512} * 1024 * 1024;
    long connectTimeoutSeconds = 30;
    // A transfer that receives nothing for this long fails instead of hanging a loading screen.
    long stallTimeoutSeconds = 60;
  };

  CurlWebClient();
  explicit CurlWebClient(Settings settings);
  // Requests still running end as ConnectionError; requests that outlive the client stay readable.
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  std::shared_ptr<WebRequest> get(std::string url) override;

 private:
  std::shared_ptr<CurlTransferWorker> worker_;
};

}  // namespace services
