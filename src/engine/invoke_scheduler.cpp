/*
 * Keeps the pending calls in one unsorted list and, when run, picks the earliest due one again and
 * again until none is left. Cancelling only sets a flag and a dead owner's calls are skipped, and
 * both kinds stay listed until a sweep, so a method being run can cancel or add calls without
 * disturbing the loop.
 */
#include "engine/invoke_scheduler.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

void InvokeScheduler::invoke(Behaviour& owner, std::string_view method, float delay, float interval,
                             bool repeating) {
  const MethodInfo* info = owner.classInfo().method(method);
  if (!info || info->arg != ArgKind::None) {
    world_.log().error(owner.className() + " has no method '" + std::string(method) +
                       "' without arguments to call");
    return;
  }
  auto inv = std::make_unique<Invocation>(Invocation{&owner, owner.lifetime(), std::string(method), info,
                                                     world_.time().timePrecise() + std::max(0.0f, delay),
                                                     std::max(0.0f, interval), repeating, false, ++order_});
  invocations_.push_back(std::move(inv));
}

void InvokeScheduler::cancel(const Behaviour& owner, std::string_view method) {
  for (auto& inv : invocations_)
    if (inv->owner == &owner && inv->method == method) inv->cancelled = true;
}

void InvokeScheduler::cancelAll(const Behaviour& owner) {
  for (auto& inv : invocations_)
    if (inv->owner == &owner) inv->cancelled = true;
}

size_t InvokeScheduler::pending(const Behaviour& owner, std::string_view method) const {
  return static_cast<size_t>(std::count_if(invocations_.begin(), invocations_.end(), [&](auto& inv) {
    return inv->owner == &owner && inv->method == method && !inv->cancelled && inv->life->alive;
  }));
}

void InvokeScheduler::run() {
  // The small margin lets a call run whose due time lies a rounding error past the present.
  const double now = world_.time().timePrecise() + 1e-6;
  for (;;) {
    Invocation* next = nullptr;
    for (auto& inv : invocations_) {
      if (inv->cancelled || !inv->life->alive || inv->due > now) continue;
      if (!next || inv->due < next->due || (inv->due == next->due && inv->order < next->order))
        next = inv.get();
    }
    if (!next) break;
    Behaviour* owner = next->owner;
    const MethodInfo* info = next->info;
    // The entry is updated before the call, so that a method which cancels itself also stops its
    // next repeat.
    if (next->repeating) {
      // Counted from the due time, not the present, so no repeat is lost: due at 2.0 with interval
      // 0.5, a run at 3.1 makes the calls for 2.0, 2.5 and 3.0 and leaves 3.5. Interval 0 moves
      // 1e9 seconds away, since the call would otherwise stay due and the loop would not end.
      next->due += next->interval > 0 ? next->interval : 1e9;
      next->order = ++order_;
    } else {
      next->cancelled = true;
    }
    world_.guarded(owner, next->method.c_str(), [&] { info->call(*owner, MethodArg{}); });
  }
  std::erase_if(invocations_, [](auto& inv) { return inv->cancelled || !inv->life->alive; });
}

void InvokeScheduler::dropDead() {
  std::erase_if(invocations_, [](auto& inv) { return !inv->life->alive; });
}

void InvokeScheduler::clear() {
  invocations_.clear();
}

}  // namespace engine
