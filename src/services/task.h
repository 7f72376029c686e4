#pragma once
// The result of an outside-service call. A task ends once, in success, failure (with an error text) or
// cancellation. Continuations run on the thread that ends the task (a service thread), or at once on the
// caller's thread when the task has already ended; game code hands them to the main thread with thenOnMain().
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/main_thread_queue.h"

namespace services {

enum class TaskStatus { Pending, Succeeded, Failed, Cancelled };

using Unit = std::monostate;

template <class T>
class Promise;

template <class T>
class Task {
 public:
  using Continuation = std::function<void(const Task<T>&)>;

  Task() : state_(std::make_shared<State>()) {}

  TaskStatus status() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }
  bool done() const { return status() != TaskStatus::Pending; }
  bool succeeded() const { return status() == TaskStatus::Succeeded; }
  bool failed() const { return status() == TaskStatus::Failed; }
  bool cancelled() const { return status() == TaskStatus::Cancelled; }
  // The full text of the failure; empty unless failed.
  std::string errorText() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }
  // The value of a successful task; throws when the task did not succeed.
  const T& value() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->value) throw std::logic_error("task has no value");
    return *state_->value;
  }

  void then(Continuation fn) const {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status == TaskStatus::Pending) {
        state_->continuations.push_back(std::move(fn));
        return;
      }
    }
    fn(*this);
  }

  // Runs fn on the main thread once the task has ended.
  void thenOnMain(engine::MainThreadQueue& queue, Continuation fn) const {
    then([&queue, fn = std::move(fn)](const Task<T>& t) { queue.post([fn, t] { fn(t); }); });
  }

  static Task<T> succeededWith(T value) {
    Promise<T> p;
    p.resolve(std::move(value));
    return p.task();
  }
  static Task<T> failedWith(std::string error) {
    Promise<T> p;
    p.fail(std::move(error));
    return p.task();
  }

 private:
  friend class Promise<T>;
  struct State {
    std::mutex mutex;
    TaskStatus status = TaskStatus::Pending;
    std::string error;
    std::optional<T> value;
    std::vector<Continuation> continuations;
  };
  explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

// The producing side of a task. Ending a task twice keeps the first end.
template <class T>
class Promise {
 public:
  Promise() : state_(std::make_shared<typename Task<T>::State>()) {}
  Task<T> task() const { return Task<T>(state_); }

  void resolve(T value) { finish(TaskStatus::Succeeded, {}, std::move(value)); }
  void fail(std::string error) { finish(TaskStatus::Failed, std::move(error), std::nullopt); }
  void cancel() { finish(TaskStatus::Cancelled, {}, std::nullopt); }

 private:
  // The text is moved into the shared state; the check does not follow a move into a dependent type.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  void finish(TaskStatus status, std::string error, std::optional<T> value) {
    std::vector<typename Task<T>::Continuation> conts;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status != TaskStatus::Pending) return;
      state_->status = status;
      state_->error = std::move(error);
      state_->value = std::move(value);
      conts.swap(state_->continuations);
    }
    Task<T> t(state_);
    for (auto& c : conts) c(t);
  }
  std::shared_ptr<typename Task<T>::State> state_;
};

}  // namespace services
