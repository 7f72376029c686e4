#pragma once
// Lets a routine wait for a service task as straight-line code: `auto signIn = co_await account.signIn(...);`
// gives back the ended task (succeeded, failed with its error text, or cancelled). The task may end on any
// thread; the routine resumes on the main thread, in the routine phase of a frame after the end, and, like
// every routine, never resumes once its owner has gone or been switched off.
#include <memory>
#include <utility>

#include "engine/async_operation.h"
#include "engine/routine.h"
#include "services/task.h"

namespace services {

// Done once the task it watches has ended.
class TaskEnd : public engine::AsyncOperation {
 public:
  void finish() { markDone(); }
};

template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(Task<T> task) : task_(std::move(task)) {}

  bool await_ready() const { return task_.done(); }
  void await_suspend(engine::Routine::Handle h) const {
    auto end = std::make_shared<TaskEnd>();
    // Weak: a routine that is dropped while it waits lets go of the operation, and a late end finds nothing.
    task_.then([weak = std::weak_ptr<TaskEnd>(end)](const Task<T>&) {
      if (auto e = weak.lock()) e->finish();
    });
    engine::WaitOperation{end}.await_suspend(h);
  }
  Task<T> await_resume() const { return task_; }

 private:
  Task<T> task_;
};

template <class T>
TaskAwaiter<T> operator co_await(Task<T> task) {
  return TaskAwaiter<T>(std::move(task));
}

}  // namespace services
