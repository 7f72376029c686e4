#pragma once
// One GET request for a whole body kept in memory, as the loading screens use it: send it, poll isDone() and
// downloadProgress() once per frame, then read result(), error() and bytes(). The transfer runs on the
// client's own thread; the request is always released, also when the caller gives up early.
#include <mutex>
#include <string>
#include <vector>

#include "engine/async_operation.h"

namespace services {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* webResultName(WebResult result);

class WebRequest : public engine::AsyncOperation {
 public:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  ~WebRequest() override = default;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }

  // Starts the transfer; a second call, or a call after release(), does nothing.
  void send();

  // 0..1 of the announced length; stays 0 until done when the server announces none.
  float downloadProgress() const { return progress(); }

  // InProgress until done.
  WebResult result() const;
  // Empty on success and while in progress; otherwise the status line ("HTTP/1.1 404 Not Found") or the
  // transfer library's message.
  std::string error() const;
  // The whole body once done with Success; empty otherwise. Valid until release().
  const std::vector<uint8_t>& bytes() const;
  // The body moved out to the caller, so that a large one need not be copied; bytes() is empty after.
  std::vector<uint8_t> takeBytes();

  // Cancels a transfer that is still running (the request then ends as a ConnectionError) and frees the body.
  // Safe at any time and more than once.
  void release();

 protected:
  // Ends the request once; later calls lose. Returns whether this call ended it.
  bool finish(WebResult result, std::string error, std::vector<uint8_t> body = {});
  void reportProgress(float fraction) { setProgress(fraction); }

  // Derived classes must call release() from their own destructor, while cancelTransfer() can still run.
  virtual void startTransfer() = 0;
  virtual void cancelTransfer() = 0;

 private:
  const std::string url_;
  mutable std::mutex mutex_;
  bool sent_ = false;
  bool released_ = false;
  WebResult result_ = WebResult::InProgress;
  std::string error_;
  std::vector<uint8_t> body_;
};

}  // namespace services
