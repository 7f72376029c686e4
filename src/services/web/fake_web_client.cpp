/*
 * Plays scripted answers back to web requests without a network. A request holds only a weak
 * reference to the shared state, and the state holds only weak references to requests, so neither
 * keeps the other alive. Starting a request logs its URL, copies its script and queues it; it then
 * moves only when advanceAll() passes over the queue. One mutex guards the scripts, the queue and
 * the log.
 */
#include "services/web/fake_web_client.h"

#include <map>
#include <mutex>

namespace services {

namespace {
class FakeWebRequest;
}

struct FakeWebClient::State {
  std::mutex mutex;
  std::map<std::string, FakeWebResponse> scripts;
  std::vector<std::weak_ptr<FakeWebRequest>> running;
  std::vector<std::string> sent;
};

namespace {

class FakeWebRequest final : public WebRequest, public std::enable_shared_from_this<FakeWebRequest> {
 public:
  FakeWebRequest(std::string url, std::weak_ptr<FakeWebClient::State> client)
      : WebRequest(std::move(url)), client_(std::move(client)) {}
  ~FakeWebRequest() override { release(); }

  // Called with the client's lock held. True once the request has ended.
  bool advance(bool toTheEnd) {
    if (isDone()) return true;
    // With two progress steps, the first two step() calls report them and return false, and the
    // third completes the request; completeAll() skips whatever is left.
    if (!toTheEnd && nextStep_ < response_.progressSteps.size()) {
      reportProgress(response_.progressSteps[nextStep_++]);
      return false;
    }
    // A script left at InProgress also ends as Success, so a request cannot finish in an
    // unfinished state.
    if (response_.result == WebResult::Success || response_.result == WebResult::InProgress) {
      finish(WebResult::Success, {}, std::move(response_.bytes));
    } else {
      finish(response_.result, response_.error.empty() ? "Scripted failure" : response_.error);
    }
    return true;
  }

 protected:
  void startTransfer() override {
    auto client = client_.lock();
    if (!client) {
      finish(WebResult::ConnectionError, "Web client shut down");
      return;
    }
    std::lock_guard lock(client->mutex);
    client->sent.push_back(url());
    auto it = client->scripts.find(url());
    if (it == client->scripts.end()) {
      // The failure is stored as the response, so an unscripted URL also stays pending until the
      // next advance.
      response_.result = WebResult::ConnectionError;
      response_.error = "No response scripted for " + url();
    } else {
      // A copy, so a later respond() for this URL affects only requests started after it.
      response_ = it->second;
    }
    client->running.push_back(weak_from_this());
  }

  void cancelTransfer() override {}

 private:
  std::weak_ptr<FakeWebClient::State> client_;
  FakeWebResponse response_;
  size_t nextStep_ = 0;
};

size_t advanceAll(FakeWebClient::State& state, bool toTheEnd) {
  // Held across advance(), and not recursive: nothing reached from there may call a locking client
  // method on this thread.
  std::lock_guard lock(state.mutex);
  size_t completed = 0;
  std::vector<std::weak_ptr<FakeWebRequest>> still;
  for (auto& weak : state.running) {
    auto request = weak.lock();
    // Released or already ended requests leave the queue uncounted.
    if (!request || request->isDone()) continue;
    if (request->advance(toTheEnd)) {
      ++completed;
    } else {
      still.push_back(weak);
    }
  }
  state.running.swap(still);
  return completed;
}

}  // namespace

FakeWebClient::FakeWebClient() : state_(std::make_shared<State>()) {}

FakeWebClient::~FakeWebClient() = default;

void FakeWebClient::respond(std::string url, FakeWebResponse response) {
  std::lock_guard lock(state_->mutex);
  state_->scripts[std::move(url)] = std::move(response);
}

std::shared_ptr<WebRequest> FakeWebClient::get(std::string url) {
  return std::make_shared<FakeWebRequest>(std::move(url), state_);
}

size_t FakeWebClient::step() {
  return advanceAll(*state_, false);
}

size_t FakeWebClient::completeAll() {
  return advanceAll(*state_, true);
}

std::vector<std::string> FakeWebClient::sentUrls() const {
  std::lock_guard lock(state_->mutex);
  return state_->sent;
}

size_t FakeWebClient::pendingCount() const {
  std::lock_guard lock(state_->mutex);
  size_t n = 0;
  for (auto& weak : state_->running) {
    auto request = weak.lock();
    if (request && !request->isDone()) ++n;
  }
  return n;
}

}  // namespace services
