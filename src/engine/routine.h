#pragma once
// Resumable routines: C++20 coroutines owned by a behaviour. A routine runs synchronously up to its first
// wait, then resumes in the routine phase of a later frame: the next frame, after seconds of game time, once
// an asynchronous operation is done, or when a condition holds; or, woken from another thread, in the
// main-thread phase of the next frame. Awaiting another routine runs it at once as a child; the parent
// resumes as soon as the child ends. A fault inside a routine ends it and every routine waiting on it.
// Routines end with their owner (when its object is switched off or destroyed).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/async_operation.h"

namespace engine {

class RoutineScheduler;
struct RoutineEntry;

enum class WaitKind { None, NextFrame, Seconds, Operation, Condition, Wake };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from inside another runs it as a child of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().entry = parent.promise().entry;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  ChildAwaiter operator co_await() & noexcept { return {handle_}; }
  ChildAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The awaitables a routine may wait on.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitOperation {
  AsyncOperationPtr op;
  bool await_ready() const noexcept { return !op || op->isDone(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Called once, from any thread, to wake a routine that waits for it. A wake-up that comes after the routine
// has ended, or its owner has gone or been switched off, does nothing.
using Wake = std::function<void()>;

// Hands `arm` the wake-up of this wait. Woken, the routine goes on in the main-thread phase of the next
// frame, in the order of that frame's main-thread continuations, just where a continuation posted at the
// wake-up would run.
struct WaitWake {
  std::function<void(Wake)> arm;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitCondition {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline NextFrame nextFrame() {
  return {};
}
inline WaitSeconds waitSeconds(float s) {
  return {s};
}
inline WaitOperation until(AsyncOperationPtr op) {
  return {std::move(op)};
}
inline WaitCondition waitUntil(std::function<bool()> c) {
  return {std::move(c)};
}

}  // namespace engine
