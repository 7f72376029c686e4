#pragma once
// The worker thread a service owns. Jobs run one at a time in the order they were posted, so a service can
// keep its storage connection on this one thread; task completions are delivered from here, never inline on
// the caller's thread. Jobs still waiting when the thread stops are cancelled, so no task is left pending
// forever.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "services/task.h"

namespace services {

class ServiceThread {
 public:
  ServiceThread();
  // Waits for the running job; the jobs behind it get their cancel function instead.
  ~ServiceThread();
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // run happens on the worker; cancel (if given) replaces it when the thread stops first.
  void post(std::function<void()> run, std::function<void()> cancel = {});

  // A task that work ends on the worker. An exception thrown by work fails the task with its text.
  template <class T>
  Task<T> submit(std::function<void(Promise<T>&)> work) {
    Promise<T> promise;
    post(
        [promise, work = std::move(work)]() mutable {
          try {
            work(promise);
          } catch (const std::exception& e) {
            promise.fail(std::string("Internal error: ") + e.what());
          } catch (...) {
            promise.fail("Internal error");
          }
        },
        [promise]() mutable { promise.cancel(); });
    return promise.task();
  }

  bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Job {
    std::function<void()> run;
    std::function<void()> cancel;
  };
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last, so everything above exists before the loop starts
};

}  // namespace services
