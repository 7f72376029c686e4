#pragma once
// The thread an advertising service delivers on: runs posted work in due-time order (posting order among work
// due at the same time). Stopping drops what has not started yet and waits for what has.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace services {

// Runs fn, swallowing what it throws: a fault in a game handler ends that delivery only.
void runGuarded(const std::function<void()>& fn);

class AdDispatcher {
 public:
  using Clock = std::chrono::steady_clock;

  AdDispatcher();
  // Stops; must not run on the dispatcher's own thread (a service is not destroyed from its callbacks).
  ~AdDispatcher();
  AdDispatcher(const AdDispatcher&) = delete;
  AdDispatcher& operator=(const AdDispatcher&) = delete;

  // Ignored once stopped.
  void post(std::function<void()> fn, Clock::duration delay = Clock::duration::zero());
  // Blocks until nothing is queued or running, including work queued meanwhile.
  void waitIdle();
  void stop();
  std::thread::id threadId() const { return thread_.get_id(); }

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> queue_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace services
