/*
 * Runs CurlWebClient against small servers on the loopback interface and FakeWebClient against
 * scripted replies, checking result, error text, progress and bytes. The loopback servers answer
 * on threads of their own, so a test sends a request and then polls it with waitUntil until it
 * reaches the state wanted. A gate in the server holds a transfer at exactly half its body, which
 * lets a test look at a running request, release it or destroy its client without racing the
 * transfer. The fake needs no polling: its requests move on only when the test steps it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "services/web/curl_web_client.h"
#include "services/web/fake_web_client.h"
#include "support/test_support.h"

namespace {

using services::CurlWebClient;
using services::FakeWebClient;
using services::FakeWebResponse;
using services::WebRequest;
using services::WebResult;
using namespace std::chrono_literals;

// Guards against a hang only; no test depends on how fast a transfer runs.
constexpr auto kDeadline = 20s;

// Polls on the calling thread, so a condition may write to the test's locals without a lock. The
// condition is tested before the clock, so one that already holds returns true without sleeping.
// False means that the deadline passed, which callers turn into a test failure.
bool waitUntil(const std::function<bool()>& condition) {
  auto end = std::chrono::steady_clock::now() + kDeadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The same n gives the same bytes, so a chunk that is lost, repeated or out of place shows up when
// bodies are compared. Unsigned arithmetic wraps modulo 2^32 by definition.
std::vector<uint8_t> patternBytes(size_t n) {
  std::vector<uint8_t> out(n);
  uint32_t x = 12345;
  for (auto& b : out) {
    x = x * 1103515245u + 12345u;
    // The low bits of such a generator repeat quickly: the lowest byte of x has a period of 256.
    // Bits 16 to 23 repeat only after 2^24 steps, well past the 4 MiB of the largest body here.
    b = static_cast<uint8_t>(x >> 16);
  }
  return out;
}

// A latch that opens once and stays open: waits that come after open() return at once. Several
// server threads may wait on it together, hence notify_all.
class Gate {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    // The predicate is checked under the lock before sleeping, so an open() that came first is not
    // missed and a spurious wake goes back to waiting. The time limit lets a handler go on even if
    // the test never opens the gate.
    cv_.wait_for(lock, kDeadline, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

// Half the body must be a multiple of the chunk size, because the gate is tested for at one exact
// offset. Here the half is 2 MiB, or 32 chunks of 64 KiB. With a chunk of 96 KiB the offset would
// step over the half and the transfer would never pause.
constexpr size_t kBigSize = size_t{4} * 1024 * 1024;
constexpr size_t kChunk = size_t{64} * 1024;

// Serves on a free port of 127.0.0.1. "/gated" sends the first half of its body, then waits for the gate.
class LocalServer {
 public:
  LocalServer() : body_(patternBytes(kBigSize)) {
    server_.Get("/gated", [this](const httplib::Request&, httplib::Response& res) { serveBig(res, true); });
    server_.Get("/free", [this](const httplib::Request&, httplib::Response& res) { serveBig(res, false); });
    server_.Get("/status/404", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such bundle", "text/plain");
    });
    server_.Get("/status/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // set_content announces the length in the header, while the chunked route below announces
    // none. A client can refuse the first before any body arrives but has to count the bytes of
    // the second.
    server_.Get("/sized/4000", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4000, 'x'), "application/octet-stream");
    });
    server_.Get("/chunked/4000", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         // The offset counts the bytes written so far: eight calls
                                         // send 500 bytes each, and the ninth finds 4000 and ends
                                         // the body.
                                         if (offset >= 4000) {
                                           sink.done();
                                         } else {
                                           std::string piece(500, 'y');
                                           sink.write(piece.data(), piece.size());
                                         }
                                         return true;
                                       });
    });
    // Binding happens before the thread starts, so the port is known and url() is valid as soon as
    // the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listening loop, so that stop() in the destructor meets a running server.
    waitUntil([this] { return server_.is_running(); });
  }
  ~LocalServer() {
    // The gate opens first, since a handler still waiting at it would hold up the join until its
    // time limit. The join then has to come before the members are destroyed, because the handlers
    // use body_ and gate_.
    gate_.open();
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  const std::vector<uint8_t>& body() const { return body_; }
  Gate& gate() { return gate_; }

 private:
  void serveBig(httplib::Response& res, bool gated) {
    res.set_content_provider(body_.size(), "application/octet-stream",
                             [this, gated](size_t offset, size_t length, httplib::DataSink& sink) {
                               // Called once per chunk with the offset reached and the length
                               // left. At the half, 32 chunks have already been handed over, so
                               // the client can reach a progress of 0.5 and no more until the gate
                               // opens.
                               if (gated && offset == body_.size() / 2) gate_.wait();
                               size_t n = std::min(length, kChunk);
                               // A failed write, as when the client has hung up, returns false and
                               // ends the transfer.
                               return sink.write(reinterpret_cast<const char*>(body_.data() + offset), n);
                             });
  }

  std::vector<uint8_t> body_;
  httplib::Server server_;
  Gate gate_;
  int port_ = 0;
  std::thread thread_;
};

// Announces a Content-Length of 1000, sends 100 bytes of body and hangs up.
class CutShortServer {
 public:
  CutShortServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::runtime_error("the cut-short server cannot bind a port");
    // Listening starts before the thread does, so a client that connects early waits in the
    // backlog instead of being refused. The port in addr was left at zero, which lets the kernel
    // choose one; getsockname reads it back.
    listen(listener_, 1);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serveOnce(); });
  }
  ~CutShortServer() {
    // The thread uses the listener, so it has to finish before the socket is closed. If nobody
    // ever connects, this waits until the poll in serveOnce times out.
    thread_.join();
    close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/bundle"; }

 private:
  void serveOnce() {
    pollfd p{listener_, POLLIN, 0};
    // accept alone would block for good if the test gave up before connecting, and the
    // destructor's join with it.
    if (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kDeadline).count())) != 1) return;
    int conn = accept(listener_, nullptr, nullptr);
    std::string request;
    char buf[1024];
    // The request may come in several pieces, so it is read up to the blank line that ends its
    // header. Closing a socket with unread input can reset the connection, and the client might
    // then see a reset instead of a short body.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(conn, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::string reply =
        "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + std::string(100, 'z');
    // Without MSG_NOSIGNAL, a client that has already closed its end would raise SIGPIPE and kill
    // the whole test process.
    send(conn, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(conn);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// A port that is bound but never listened on, so connecting to it is refused.
class RefusingPort {
 public:
  // The socket stays open for as long as the object lives, which keeps the kernel from giving the
  // port to another program that might answer on it.
  RefusingPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::runtime_error("cannot bind the port that refuses");
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/bundle"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(CurlWebClientTest, BodyArrivesWholeWithRisingProgress) {
  LocalServer server;
  CurlWebClient client;
  auto request = client.get(server.url("/gated"));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::InProgress);
  request->send();

  // The wait also ends when the request does, so an early failure is reported by the next check
  // instead of running into the deadline.
  ASSERT_TRUE(waitUntil([&] { return request->downloadProgress() >= 0.5f || request->isDone(); }));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::InProgress);
  // The value holds still at 2 MiB of 4 MiB because the server is waiting at the gate.
  EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);

  server.gate().open();
  std::vector<float> seen;
  ASSERT_TRUE(waitUntil([&] {
    // Progress is sampled before the check for the end, so at least one value is recorded even if
    // the transfer finishes at once. Equal neighbours still count as sorted; only a drop fails.
    seen.push_back(request->downloadProgress());
    return request->isDone();
  }));
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_TRUE(request->bytes() == server.body());

  request->release();
  EXPECT_TRUE(request->bytes().empty());
}

TEST(CurlWebClientTest, FileUrlIsRead) {
  testing_support::TempDir dir;
  auto bytes = patternBytes(100000);
  // The name on disk has a space and the URL spells it %20, so the read succeeds only if the path
  // is percent-decoded.
  testing_support::writeFile(dir.path() / "bundle file", std::string(bytes.begin(), bytes.end()));
  CurlWebClient client;
  auto request = client.get("file://" + (dir.path() / "bundle%20file").string());
  request->send();
  ASSERT_TRUE(waitUntil([&] { return request->isDone(); }));
  EXPECT_EQ(request->result(), WebResult::Success) << request->error();
  EXPECT_TRUE(request->bytes() == bytes);
}

TEST(CurlWebClientTest, FailuresEndWithTheirKindAndAText) {
  LocalServer server;
  // Answers a single connection, which is enough because only one case below uses its URL.
  CutShortServer cutShort;
  RefusingPort refusing;
  testing_support::TempDir dir;

  struct Case {
    const char* name;
    std::string url;
    size_t maxBody;
    WebResult result;
    std::string error;  // exact when it starts with "=", else a part of the text
  };
  const size_t big = CurlWebClient::Settings{}.maxBodyBytes;
  // The cut-short server announces 1000 bytes and sends 100, which leaves the 900 in the expected
  // text. With a limit of 3000, the chunked body of 4000 still fits after six pieces of 500 and
  // goes over with the seventh, at 3500.
  const Case cases[] = {
      {"not found", server.url("/status/404"), big, WebResult::ProtocolError, "=HTTP/1.1 404 Not Found"},
      {"server error", server.url("/status/500"), big, WebResult::ProtocolError,
       "=HTTP/1.1 500 Internal Server Error"},
      {"refused", refusing.url(), big, WebResult::ConnectionError, "connect"},
      {"cut short", cutShort.url(), big, WebResult::ConnectionError, "900 bytes remaining"},
      {"announced too large", server.url("/sized/4000"), 3000, WebResult::DataProcessingError,
       "=Response body is larger than the limit of 3000 bytes"},
      {"streamed too large", server.url("/chunked/4000"), 3000, WebResult::DataProcessingError,
       "=Response body is larger than the limit of 3000 bytes"},
      {"missing file", "file://" + (dir.path() / "absent").string(), big, WebResult::ConnectionError,
       "absent"},
      {"other scheme", "ftp://127.0.0.1/bundle", big, WebResult::ConnectionError,
       "=Unsupported URL scheme \"ftp\" in ftp://127.0.0.1/bundle"},
      {"no scheme", "sceneBundle", big, WebResult::ConnectionError, "=Malformed URL: sceneBundle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CurlWebClient client(CurlWebClient::Settings{.maxBodyBytes = c.maxBody});
    auto request = client.get(c.url);
    request->send();
    ASSERT_TRUE(waitUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), c.result) << request->error();
    if (c.error.starts_with("=")) {
      EXPECT_EQ(request->error(), c.error.substr(1));
    } else {
      EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    }
    // Holds for partial bodies too: the cut-short reply delivered 100 bytes, and none of them may
    // be readable.
    EXPECT_TRUE(request->bytes().empty());
  }
}

TEST(CurlWebClientTest, ReleaseEndsARequestAtAnyTime) {
  LocalServer server;
  auto client = std::make_unique<CurlWebClient>();

  auto unsent = client->get(server.url("/free"));
  // Releasing before sending ends the request for good; the send that follows must not start it.
  unsent->release();
  unsent->send();
  EXPECT_TRUE(unsent->isDone());
  EXPECT_EQ(unsent->result(), WebResult::ConnectionError);

  auto released = client->get(server.url("/gated"));
  auto dropped = client->get(server.url("/gated"));
  released->send();
  dropped->send();
  // Both transfers now stand at the gate, so they are certain to be running when one is released
  // and the other loses its handle.
  ASSERT_TRUE(
      waitUntil([&] { return released->downloadProgress() >= 0.5f && dropped->downloadProgress() >= 0.5f; }));
  released->release();
  released->release();
  EXPECT_TRUE(released->isDone());
  EXPECT_EQ(released->result(), WebResult::ConnectionError);
  EXPECT_EQ(released->error(), "Request released before it completed");
  EXPECT_TRUE(released->bytes().empty());
  dropped.reset();
  // Lets both handlers go on writing to clients that no longer want the data. The ungated request
  // below then shows that the client still works.
  server.gate().open();

  auto after = client->get(server.url("/free"));
  after->send();
  ASSERT_TRUE(waitUntil([&] { return after->isDone(); }));
  EXPECT_EQ(after->result(), WebResult::Success);

  // A request still running when its client goes ends, and stays readable.
  LocalServer stalled;
  // Needs a second server, because the gate of the first is already open and cannot be closed
  // again.
  auto running = client->get(stalled.url("/gated"));
  running->send();
  ASSERT_TRUE(waitUntil([&] { return running->downloadProgress() >= 0.5f; }));
  client.reset();
  // Checked without waiting: destroying the client has to end its running requests before it
  // returns.
  EXPECT_TRUE(running->isDone());
  EXPECT_EQ(running->result(), WebResult::ConnectionError);
  EXPECT_EQ(running->error(), "Web client shut down");
  running->send();
  running->release();
}

std::vector<uint8_t> bytesOf(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(FakeWebClientTest, TheTestDecidesWhenRequestsMoveOn) {
  FakeWebClient fake;
  fake.respond("https://content/sceneBundle",
               {.bytes = bytesOf("scene bytes"), .progressSteps = {0.25f, 0.5f}});
  fake.respond(
      "https://content/shaders",
      {.result = WebResult::ProtocolError, .error = "HTTP/1.1 404 Not Found", .progressSteps = {0.1f}});

  auto scene = fake.get("https://content/sceneBundle");
  auto shaders = fake.get("https://content/shaders");
  auto unknown = fake.get("https://content/unknown");
  // Shares its URL with a request that is sent, so the test can tell whether a step moves unsent
  // requests as well.
  auto neverSent = fake.get("https://content/sceneBundle");
  scene->send();
  shaders->send();
  unknown->send();

  // Each step shows a sent request's next progress value, or completes it when none is left, and
  // returns how many completed. With two, one and no values, the scene ends on the third step, the
  // shaders on the second and the unknown URL on the first.
  EXPECT_EQ(fake.step(), 1u);  // only the unscripted one has no steps to show
  EXPECT_EQ(unknown->result(), WebResult::ConnectionError);
  EXPECT_EQ(unknown->error(), "No response scripted for https://content/unknown");
  EXPECT_FLOAT_EQ(scene->downloadProgress(), 0.25f);
  EXPECT_FLOAT_EQ(shaders->downloadProgress(), 0.1f);

  EXPECT_EQ(fake.step(), 1u);
  EXPECT_EQ(shaders->result(), WebResult::ProtocolError);
  EXPECT_EQ(shaders->error(), "HTTP/1.1 404 Not Found");
  EXPECT_FALSE(scene->isDone());
  EXPECT_FLOAT_EQ(scene->downloadProgress(), 0.5f);

  EXPECT_EQ(fake.step(), 1u);
  EXPECT_EQ(scene->result(), WebResult::Success);
  EXPECT_TRUE(scene->bytes() == bytesOf("scene bytes"));
  EXPECT_FALSE(neverSent->isDone());
  // The unsent request is not done, yet it does not count as pending.
  EXPECT_EQ(fake.pendingCount(), 0u);
  EXPECT_EQ(fake.sentUrls(),
            (std::vector<std::string>{"https://content/sceneBundle", "https://content/shaders",
                                      "https://content/unknown"}));

  neverSent->send();
  // Release takes a sent request out of the pending ones, so completeAll has nothing left to
  // complete.
  neverSent->release();
  EXPECT_EQ(neverSent->result(), WebResult::ConnectionError);
  EXPECT_EQ(fake.pendingCount(), 0u);
  EXPECT_EQ(fake.completeAll(), 0u);
}

}  // namespace
