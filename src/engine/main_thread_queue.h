#pragma once
// Continuations that service threads hand to the game. Any thread may post; the world drains the queue on the
// main thread once per frame, in the order the posts arrived.
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
 public:
  void post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }

  // Takes everything posted so far; what is posted while these run waits for the next drain.
  std::deque<std::function<void()>> take() {
    std::lock_guard lock(mutex_);
    std::deque<std::function<void()>> out;
    out.swap(queue_);
    return out;
  }

  bool empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace engine
