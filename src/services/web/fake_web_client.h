#pragma once
// A web client for tests: each URL gets a scripted answer, and the test decides when a sent request moves on.
// Every step() hands each running request its next scripted progress value, or completes it once none is
// left, so a test controls exactly in which frame a download ends. step() may be called from any thread.
#include <memory>
#include <string>
#include <vector>

#include "services/web/web_client.h"

namespace services {

struct FakeWebResponse {
  WebResult result = WebResult::Success;
  // For a failure; a generic text is used when empty.
  std::string error;
  std::vector<uint8_t> bytes;
  // Reported one per step() before the request completes.
  std::vector<float> progressSteps;
};

class FakeWebClient : public WebClient {
 public:
  FakeWebClient();
  ~FakeWebClient() override;

  // A URL without a script ends as a ConnectionError.
  void respond(std::string url, FakeWebResponse response);

  std::shared_ptr<WebRequest> get(std::string url) override;

  // Returns how many requests completed in this step.
  size_t step();
  size_t completeAll();

  // Every URL sent so far, in the order sent.
  std::vector<std::string> sentUrls() const;
  // Requests sent and neither completed nor released.
  size_t pendingCount() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace services
