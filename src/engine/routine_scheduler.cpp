/*
 * Drives each routine through its entry: an awaitable records there what it waits for, and
 * update() or a posted wake-up later resumes the innermost coroutine. Ending a routine only marks
 * its entry cancelled; cleanup() frees it once no routine step is on the stack. All routines of
 * one world share the entry list and the depth count that guards it.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().entry->scheduler->suspend(h, WaitKind::NextFrame);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto* e = h.promise().entry;
  // A wait of 1.5 seconds begun at 12.0 is due at 13.5 of game time.
  e->until = e->scheduler->gameTime() + seconds;
  e->scheduler->suspend(h, WaitKind::Seconds);
}

void WaitOperation::await_suspend(Routine::Handle h) const {
  auto* e = h.promise().entry;
  e->op = op;
  e->scheduler->suspend(h, WaitKind::Operation);
}

void WaitCondition::await_suspend(Routine::Handle h) const {
  auto* e = h.promise().entry;
  e->condition = condition;
  e->scheduler->suspend(h, WaitKind::Condition);
}

void WaitWake::await_suspend(Routine::Handle h) const {
  auto* e = h.promise().entry;
  e->scheduler->suspend(h, WaitKind::Wake);
  // Armed only once the wait is set: the wake-up may come at once, on this thread.
  arm(e->scheduler->wakeFor(*e));
}

RoutineScheduler::~RoutineScheduler() {
  clear();
}

uint64_t RoutineScheduler::frame() const {
  return world_.time().frameCount();
}
double RoutineScheduler::gameTime() const {
  return world_.time().timePrecise();
}

void RoutineScheduler::suspend(Routine::Handle h, WaitKind kind) {
  auto* e = h.promise().entry;
  // In a chain of awaited children this is the child that waits, so resuming it continues there;
  // its end hands control back to its parent.
  e->leaf = h;
  e->wait = kind;
  e->frame = frame();
}

Wake RoutineScheduler::wakeFor(RoutineEntry& e) {
  // A new token lets go of the one before, so a wake-up from an earlier wait finds its pointer
  // expired.
  e.wakeToken = std::make_shared<RoutineEntry*>(&e);
  MainThreadQueue& queue = world_.mainThread();
  return [this, &queue, weak = std::weak_ptr<RoutineEntry*>(e.wakeToken)] {
    // A routine that has ended posts nothing; its world may be going too.
    if (weak.expired()) return;
    // The token is looked up again when the post runs, since the routine may end between the
    // posting and that moment.
    queue.post([this, weak] {
      if (auto token = weak.lock()) wake(**token);
    });
  };
}

void RoutineScheduler::wake(RoutineEntry& e) {
  if (e.cancelled || e.running || !e.ownerLife->alive || e.wait != WaitKind::Wake) return;
  resume(e, e.leaf);
  cleanup();
}

void RoutineScheduler::start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return;
  auto entry = std::make_unique<RoutineEntry>();
  entry->scheduler = this;
  entry->owner = &owner;
  entry->ownerLife = owner.lifetime();
  entry->top = routine.release();
  // Must be set before the first resume: the awaitables reach the scheduler through it, and
  // children copy it from their parent.
  entry->top.promise().entry = entry.get();
  // Stays valid when the list grows during the first step, because the list holds pointers to the
  // entries.
  RoutineEntry& e = *entry;
  entries_.push_back(std::move(entry));
  resume(e, e.top);
  cleanup();
}

void RoutineScheduler::resume(RoutineEntry& e, std::coroutine_handle<> h) {
  // The old wait is cleared before the step, not after it, because the step may set the next wait.
  e.wait = WaitKind::None;
  e.op.reset();
  e.condition = nullptr;
  e.wakeToken.reset();
  e.running = true;
  // A count rather than a flag, since a step may start another routine and so nest a second
  // resume.
  ++depth_;
  h.resume();
  --depth_;
  e.running = false;
  finishIfDone(e);
}

void RoutineScheduler::finishIfDone(RoutineEntry& e) {
  // Only the outermost routine is looked at: a child's fault is rethrown in its parent, which may
  // catch it.
  if (!e.top || !e.top.done()) return;
  if (auto err = e.top.promise().error) {
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      world_.reportFault(e.ownerLife->alive ? e.owner : nullptr, "a routine", ex.what());
    } catch (...) {
      world_.reportFault(e.ownerLife->alive ? e.owner : nullptr, "a routine", "unknown fault");
    }
  }
  e.cancelled = true;
}

void RoutineScheduler::update() {
  const uint64_t now = frame();
  // The small margin lets a wait due at 13.5 end at 13.4999995 instead of a frame later through
  // rounding.
  const double t = gameTime() + 1e-6;
  // Routines started during this pass wait for their own first wait to pass.
  const size_t n = entries_.size();
  // Holds back cleanup() for the whole pass, so no entry is erased and the indices below n stay
  // good.
  ++depth_;
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.cancelled || !e.ownerLife->alive || e.wait == WaitKind::None) continue;
    bool ready = false;
    switch (e.wait) {
      case WaitKind::NextFrame:
        ready = now > e.frame;
        break;
      case WaitKind::Seconds:
        ready = e.until <= t;
        break;
      case WaitKind::Operation:
        ready = !e.op || e.op->isDone();
        break;
      case WaitKind::Condition:
        // A condition that throws ends its routine here, without resuming it.
        try {
          ready = !e.condition || e.condition();
        } catch (const std::exception& ex) {
          world_.reportFault(e.owner, "a routine's wait", ex.what());
          e.cancelled = true;
        }
        break;
      case WaitKind::Wake:
      case WaitKind::None:
        break;
    }
    // Checked again because the condition itself may have stopped this routine.
    if (ready && !e.cancelled) resume(e, e.leaf);
  }
  --depth_;
  cleanup();
}

void RoutineScheduler::stopOwnedBy(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->cancelled = true;
  // Called from inside a routine, this frees nothing yet; the outermost step or pass does so when
  // it returns.
  cleanup();
}

void RoutineScheduler::dropDead() {
  for (auto& e : entries_)
    if (!e->ownerLife->alive) e->cancelled = true;
  cleanup();
}

void RoutineScheduler::clear() {
  for (auto& e : entries_) e->cancelled = true;
  cleanup();
}

size_t RoutineScheduler::runningCount(const Behaviour* owner) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](auto& e) {
    return e->owner == owner && !e->cancelled && e->ownerLife->alive;
  }));
}

void RoutineScheduler::cleanup() {
  // Entries are freed only outside every routine step: a running routine may have stopped itself or others.
  if (depth_ > 0) return;
  for (size_t i = 0; i < entries_.size();) {
    RoutineEntry& e = *entries_[i];
    if (e.cancelled) {
      // The entry leaves the list before its coroutine is destroyed, as that runs the destructors
      // of the routine's locals, which may call back into the scheduler.
      auto top = e.top;
      e.top = {};
      entries_.erase(entries_.begin() + static_cast<long>(i));
      if (top) top.destroy();
    } else {
      ++i;
    }
  }
}

}  // namespace engine
