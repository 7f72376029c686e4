/*
 * Holds the state of one request behind a mutex: send() starts the transfer at most once, finish()
 * settles the result at most once, and release() ends what still runs and drops the body. The
 * first finish() wins. startTransfer() and cancelTransfer() are called with the mutex unlocked,
 * because finish() locks it and it is not recursive.
 */
#include "services/web/web_request.h"

#include <utility>

namespace services {

const char* webResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress:
      return "InProgress";
    case WebResult::Success:
      return "Success";
    case WebResult::ConnectionError:
      return "ConnectionError";
    case WebResult::ProtocolError:
      return "ProtocolError";
    case WebResult::DataProcessingError:
      return "DataProcessingError";
  }
  return "InProgress";
}

void WebRequest::send() {
  {
    std::lock_guard lock(mutex_);
    if (sent_ || released_) return;
    sent_ = true;
  }
  startTransfer();
}

WebResult WebRequest::result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

std::string WebRequest::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

const std::vector<uint8_t>& WebRequest::bytes() const {
  static const std::vector<uint8_t> kNone;
  return isDone() ? body_ : kNone;
}

std::vector<uint8_t> WebRequest::takeBytes() {
  if (!isDone()) return {};
  std::lock_guard lock(mutex_);
  return std::exchange(body_, {});
}

void WebRequest::release() {
  bool wasRunning;
  {
    std::lock_guard lock(mutex_);
    if (released_) return;
    released_ = true;
    wasRunning = sent_ && result_ == WebResult::InProgress;
  }
  // Settled before the cancel, so a finish() that arrives from the dying transfer loses; a request
  // already done keeps its own result.
  finish(WebResult::ConnectionError, "Request released before it completed");
  if (wasRunning) cancelTransfer();
  std::lock_guard lock(mutex_);
  std::vector<uint8_t>().swap(body_);
}

bool WebRequest::finish(WebResult result, std::string error, std::vector<uint8_t> body) {
  {
    std::lock_guard lock(mutex_);
    if (result_ != WebResult::InProgress) return false;
    result_ = result;
    error_ = std::move(error);
    body_ = std::move(body);
  }
  // Comes after the fields are stored, since bytes() hands out body_ without the lock once
  // isDone() holds.
  markDone();
  return true;
}

}  // namespace services
