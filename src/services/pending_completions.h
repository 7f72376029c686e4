#pragma once
// The queue of unfinished calls inside a test fake. Each call of a fake leaves one pending completion here;
// the test ends them one at a time, oldest first: as the real service would (the fake works out the result at
// that moment), with a failure text, or as cancelled. Completions are delivered on the releasing thread, or,
// when asked, from a worker thread of the fake so that tests can exercise the hand-off to the main thread.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/service_thread.h"
#include "services/task.h"

namespace services {

class PendingCompletions {
 public:
  explicit PendingCompletions(bool deliverOnWorker);
  // Cancels whatever is still pending.
  ~PendingCompletions();
  PendingCompletions(const PendingCompletions&) = delete;
  PendingCompletions& operator=(const PendingCompletions&) = delete;

  // complete ends the promise as the real service would; it runs when the test releases the call.
  template <class T>
  Task<T> add(std::string description, std::function<void(Promise<T>&)> complete) {
    Promise<T> promise;
    push({std::move(description), [promise, complete = std::move(complete)]() mutable { complete(promise); },
          [promise](std::string error) mutable { promise.fail(std::move(error)); },
          [promise]() mutable { promise.cancel(); }});
    return promise.task();
  }

  std::size_t size() const;
  // Descriptions of the pending calls, oldest first, e.g. "signIn a@b.co" or "get users/u1".
  std::vector<std::string> descriptions() const;

  // Each returns false when nothing is pending.
  bool releaseNext();
  bool failNext(std::string error);
  bool cancelNext();
  // Releases calls until none is pending (with delivery on the releasing thread that includes calls the
  // continuations make meanwhile); returns how many.
  std::size_t releaseAll();

  // With worker delivery: waits until everything released so far has been delivered.
  void waitDelivered();

 private:
  struct Entry {
    std::string description;
    std::function<void()> complete;
    std::function<void(std::string)> fail;
    std::function<void()> cancel;
  };
  void push(Entry entry);
  bool takeNext(Entry& out);
  void deliver(std::function<void()> fn, std::function<void()> cancel);

  mutable std::mutex mutex_;
  std::deque<Entry> entries_;
  std::unique_ptr<ServiceThread> worker_;
};

}  // namespace services
