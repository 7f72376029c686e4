/*
 * post() queues jobs under the mutex, and loop() takes them one by one and runs them unlocked, so
 * a job may post more. The destructor sets stopping_, joins the worker, then cancels the leftovers
 * on its own thread.
 */
#include "services/service_thread.h"

namespace services {

ServiceThread::ServiceThread() : thread_([this] { loop(); }) {}

ServiceThread::~ServiceThread() {
  std::deque<Job> left;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  {
    std::lock_guard lock(mutex_);
    left.swap(jobs_);
  }
  for (auto& job : left) {
    if (job.cancel) job.cancel();
  }
}

void ServiceThread::post(std::function<void()> run, std::function<void()> cancel) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back({std::move(run), std::move(cancel)});
      wake_.notify_one();
      return;
    }
  }
  // Reached only once stopping has begun; cancel runs on the posting thread, outside the lock.
  if (cancel) cancel();
}

void ServiceThread::loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tested before the queue is touched, so waiting jobs are left for the destructor to cancel.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // A job that throws must not take the whole service down; submit() turns throws into failures already.
    try {
      job.run();
    } catch (...) {
    }
  }
}

}  // namespace services
