#include "services/ads/ad_dispatcher.h"

namespace services {

void runGuarded(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (...) {
    // The game's handlers hand their work to the main thread, where faults are logged.
  }
}

AdDispatcher::AdDispatcher() : thread_([this] { run(); }) {}

AdDispatcher::~AdDispatcher() {
  stop();
}

void AdDispatcher::post(std::function<void()> fn, Clock::duration delay) {
  if (!fn) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.emplace(std::make_pair(Clock::now() + delay, nextSeq_++), std::move(fn));
  }
  wake_.notify_one();
}

void AdDispatcher::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !running_); });
}

void AdDispatcher::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  idle_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  // Dropped work may hold adverts and callbacks; release them here rather than in some later destructor.
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
}

void AdDispatcher::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (queue_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    auto first = queue_.begin();
    if (first->first.first > Clock::now()) {
      wake_.wait_until(lock, first->first.first);
      continue;
    }
    auto fn = std::move(first->second);
    queue_.erase(first);
    running_ = true;
    lock.unlock();
    runGuarded(fn);
    // What the work captured is released before the lock is taken again: its destructors may post.
    fn = nullptr;
    lock.lock();
    running_ = false;
  }
  idle_.notify_all();
}

}  // namespace services
