#pragma once
// An operation that completes later: a scene load, a bundle opening, a web request. Game code polls isDone()
// and progress() from the main thread, or a routine waits for it; whoever does the work may complete it from
// any thread.
#include <algorithm>
#include <atomic>
#include <memory>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // 0..1; 1 once done.
  float progress() const { return isDone() ? 1.0f : progress_.load(std::memory_order_relaxed); }

 protected:
  void setProgress(float p) { progress_.store(std::clamp(p, 0.0f, 1.0f), std::memory_order_relaxed); }
  // Everything the result holds must be written before this call.
  void markDone() { done_.store(true, std::memory_order_release); }

 private:
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0.0f};
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
