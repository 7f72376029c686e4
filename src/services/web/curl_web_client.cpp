#include "services/web/curl_web_client.h"

#include <curl/curl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/parallel.h"

namespace services {

class CurlWebRequest;

namespace {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

const char* const kShutDown = "Web client shut down";

// A body from this size on has its memory made ready on another thread while the first bytes arrive: touched
// for the first time by the transfer, each page of it would stop the transfer for a fault.
constexpr size_t kPrefaultFrom = size_t{1} << 20;

// Makes the pages of `bytes` ready for writing, without changing what they hold.
std::future<void> prefault(std::vector<uint8_t>& bytes) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // The advice takes whole pages: those wholly inside the body.
  const size_t lead = (page - reinterpret_cast<uintptr_t>(bytes.data()) % page) % page;
  if (bytes.capacity() < lead + page) return {};
  uint8_t* const start = bytes.data() + lead;
  const size_t length = (bytes.capacity() - lead) / page * page;
  return engine::startOnThread([start, length] {
    // Without the advice (older kernels) the transfer faults the pages in itself, as it would anyway.
    ::madvise(start, length, MADV_POPULATE_WRITE);
  });
}

constexpr long kReadBufferBytes = 256L * 1024;

// Empty when the URL may be fetched; otherwise why not.
std::string refuseUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return "Out of memory";
  std::string refusal;
  char* scheme = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    refusal = "Malformed URL: " + url;
  } else {
    std::string s(scheme);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s != "http" && s != "https" && s != "file")
      refusal = "Unsupported URL scheme \"" + s + "\" in " + url;
  }
  curl_free(scheme);
  curl_url_cleanup(parsed);
  return refusal;
}

}  // namespace

// The transfer thread. It owns the multi handle and every easy handle; requests reach it only through
// submit() and wake(), and it reaches them only through weak pointers, so either side may go first.
class CurlTransferWorker {
 public:
  explicit CurlTransferWorker(CurlWebClient::Settings settings);
  ~CurlTransferWorker();

  // False once the worker is stopping; the request must then end itself.
  bool submit(std::string url, std::weak_ptr<CurlWebRequest> request, CancelFlag cancelled);
  void wake();
  void stop();

 private:
  struct Submission {
    std::string url;
    std::weak_ptr<CurlWebRequest> request;
    CancelFlag cancelled;
  };
  struct Transfer {
    Submission what;
    CURL* easy = nullptr;
    size_t maxBody = 0;
    std::vector<uint8_t> body;
    // Valid while the body's memory is being made ready; waited for before the body moves.
    std::future<void> prefaulting;
    std::string statusLine;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  void run();
  void start(Submission submission);
  void finishTransfer(Transfer& t, CURLcode code);
  void remove(CURL* easy);
  void dropCancelled();

  static size_t onBody(char* data, size_t size, size_t count, void* user);
  static size_t onHeader(char* data, size_t size, size_t count, void* user);
  static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

  const CurlWebClient::Settings settings_;
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> active_;

  std::mutex mutex_;
  std::vector<Submission> incoming_;
  bool stopping_ = false;
  std::thread thread_;
};

class CurlWebRequest final : public WebRequest, public std::enable_shared_from_this<CurlWebRequest> {
 public:
  CurlWebRequest(std::string url, std::weak_ptr<CurlTransferWorker> worker)
      : WebRequest(std::move(url)), worker_(std::move(worker)) {}
  ~CurlWebRequest() override { release(); }

  void complete(WebResult result, std::string error, std::vector<uint8_t> body) {
    finish(result, std::move(error), std::move(body));
  }
  void progressed(float fraction) { reportProgress(fraction); }

 protected:
  void startTransfer() override {
    std::string refusal = refuseUrl(url());
    if (!refusal.empty()) {
      finish(WebResult::ConnectionError, std::move(refusal));
      return;
    }
    auto worker = worker_.lock();
    if (!worker || !worker->submit(url(), weak_from_this(), cancelled_)) {
      finish(WebResult::ConnectionError, kShutDown);
    }
  }

  void cancelTransfer() override {
    cancelled_->store(true);
    if (auto worker = worker_.lock()) worker->wake();
  }

 private:
  std::weak_ptr<CurlTransferWorker> worker_;
  CancelFlag cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

CurlTransferWorker::CurlTransferWorker(CurlWebClient::Settings settings) : settings_(settings) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { run(); });
}

CurlTransferWorker::~CurlTransferWorker() {
  stop();
  if (multi_) curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

bool CurlTransferWorker::submit(std::string url, std::weak_ptr<CurlWebRequest> request,
                                CancelFlag cancelled) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || !multi_) return false;
    incoming_.push_back({std::move(url), std::move(request), std::move(cancelled)});
  }
  wake();
  return true;
}

void CurlTransferWorker::wake() {
  if (multi_) curl_multi_wakeup(multi_);
}

void CurlTransferWorker::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  if (thread_.joinable()) thread_.join();
}

void CurlTransferWorker::run() {
  if (!multi_) return;
  for (;;) {
    std::vector<Submission> incoming;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      incoming.swap(incoming_);
    }
    for (auto& s : incoming) start(std::move(s));
    dropCancelled();

    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active_.find(msg->easy_handle);
      if (it == active_.end()) continue;
      CURLcode code = msg->data.result;
      finishTransfer(*it->second, code);
      remove(msg->easy_handle);
    }
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }

  std::vector<Submission> leftover;
  {
    std::lock_guard lock(mutex_);
    leftover.swap(incoming_);
  }
  // Copied, not moved: removing a handle can still call back into its transfer.
  for (auto& [easy, t] : active_) leftover.push_back(t->what);
  while (!active_.empty()) remove(active_.begin()->first);
  for (auto& s : leftover) {
    if (auto request = s.request.lock()) request->complete(WebResult::ConnectionError, kShutDown, {});
  }
}

void CurlTransferWorker::start(Submission submission) {
  auto t = std::make_unique<Transfer>();
  t->what = std::move(submission);
  t->maxBody = settings_.maxBodyBytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    if (auto request = t->what.request.lock())
      request->complete(WebResult::ConnectionError, "Out of memory", {});
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->what.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "file,http,https");
  // A redirect must never lead from the network to a local file.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, settings_.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, settings_.stallTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "citydrive");
  // Larger reads than the default 16 KB: a bundle of megabytes arrives in far fewer rounds of the transfer
  // loop, which over a fast link is what its time goes on.
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReadBufferBytes);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransferWorker::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransferWorker::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &CurlTransferWorker::onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    if (auto request = t->what.request.lock()) {
      request->complete(WebResult::ConnectionError, "Cannot start the transfer", {});
    }
    return;
  }
  active_.emplace(e, std::move(t));
}

void CurlTransferWorker::finishTransfer(Transfer& t, CURLcode code) {
  if (t.prefaulting.valid()) t.prefaulting.wait();
  auto request = t.what.request.lock();
  if (!request || t.what.cancelled->load()) return;

  // Stays 0 for file://.
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t announced = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  std::string curlText = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code);

  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    request->complete(WebResult::DataProcessingError,
                      "Response body is larger than the limit of " + std::to_string(t.maxBody) + " bytes",
                      {});
  } else if (status >= 400) {
    request->complete(WebResult::ProtocolError,
                      t.statusLine.empty() ? "HTTP status " + std::to_string(status) : t.statusLine, {});
  } else if (code == CURLE_WRITE_ERROR || code == CURLE_OUT_OF_MEMORY || code == CURLE_BAD_CONTENT_ENCODING) {
    request->complete(WebResult::DataProcessingError, curlText, {});
  } else if (code != CURLE_OK) {
    request->complete(WebResult::ConnectionError, curlText, {});
  } else if (announced >= 0 && static_cast<curl_off_t>(t.body.size()) != announced) {
    request->complete(
        WebResult::DataProcessingError,
        "Received " + std::to_string(t.body.size()) + " of " + std::to_string(announced) + " bytes", {});
  } else {
    request->complete(WebResult::Success, {}, std::move(t.body));
  }
}

void CurlTransferWorker::remove(CURL* easy) {
  curl_multi_remove_handle(multi_, easy);
  curl_easy_cleanup(easy);
  active_.erase(easy);
}

void CurlTransferWorker::dropCancelled() {
  std::vector<CURL*> gone;
  for (auto& [easy, t] : active_) {
    if (t->what.cancelled->load() || t->what.request.expired()) gone.push_back(easy);
  }
  for (CURL* easy : gone) remove(easy);
}

size_t CurlTransferWorker::onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->what.cancelled->load()) return 0;
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  // An error page is not worth downloading; the status line says what went wrong.
  if (status >= 400) return 0;
  if (n > t->maxBody - t->body.size()) {
    t->tooLarge = true;
    return 0;
  }
  if (t->body.empty()) {
    curl_off_t announced = -1;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0) t->body.reserve(std::min<size_t>(static_cast<size_t>(announced), t->maxBody));
    if (t->body.capacity() >= kPrefaultFrom) t->prefaulting = prefault(t->body);
  }
  // More than was announced moves the body.
  if (t->prefaulting.valid() && n > t->body.capacity() - t->body.size()) t->prefaulting.wait();
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

size_t CurlTransferWorker::onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  // Every response of a redirect chain starts with its own status line; the last one counts.
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
      line.remove_suffix(1);
    }
    t->statusLine = std::string(line);
  }
  return n;
}

int CurlTransferWorker::onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->what.cancelled->load()) return 1;
  if (total > 0) {
    if (auto request = t->what.request.lock()) {
      request->progressed(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)));
    }
  }
  return 0;
}

CurlWebClient::CurlWebClient() : CurlWebClient(Settings{}) {}

CurlWebClient::CurlWebClient(Settings settings) : worker_(std::make_shared<CurlTransferWorker>(settings)) {}

CurlWebClient::~CurlWebClient() {
  worker_->stop();
}

std::shared_ptr<WebRequest> CurlWebClient::get(std::string url) {
  return std::make_shared<CurlWebRequest>(std::move(url), worker_);
}

}  // namespace services
