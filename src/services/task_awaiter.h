#pragma once
// Lets a routine wait for a service task as straight-line code: `auto signIn = co_await account.signIn(...);`
// gives back the ended task (succeeded, failed with its error text, or cancelled). The task may end on any
// thread; the routine goes on on the main thread, in the main-thread phase of the frame after the end, where
// a thenOnMain() continuation would run, and, like every routine, never once its owner has gone or been
// switched off.
#include <atomic>
#include <iterator>
#include <memory>
#include <utility>

#include "engine/routine.h"
#include "services/task.h"

namespace services {

template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(Task<T> task) : task_(std::move(task)) {}

  // Waits even for a task that has ended, so that what follows comes at the same point of the frame however
  // fast the service answered.
  bool await_ready() const noexcept { return false; }
  void await_suspend(engine::Routine::Handle h) const {
    engine::WaitWake{[task = task_](const engine::Wake& wake) {
      task.then([wake](const Task<T>&) { wake(); });
    }}.await_suspend(h);
  }
  Task<T> await_resume() const { return task_; }

 private:
  Task<T> task_;
};

template <class T>
TaskAwaiter<T> operator co_await(Task<T> task) {
  return TaskAwaiter<T>(std::move(task));
}

// Succeeds once every one of the tasks has ended, on the thread that ends the last; each task tells how it
// ended. Awaiting this rather than each task in turn goes on once, when the last answer is in, as a
// continuation on each task that counts the answers would.
template <class Tasks>
Task<Unit> whenAll(const Tasks& tasks) {
  Promise<Unit> all;
  auto left = std::make_shared<std::atomic<size_t>>(std::size(tasks));
  if (*left == 0) all.resolve({});
  for (const auto& task : tasks)
    task.then([all, left](const auto&) mutable {
      if (left->fetch_sub(1) == 1) all.resolve({});
    });
  return all.task();
}

}  // namespace services
