#pragma once
// Runs the routines of a world: starts them, resumes each one whose wait is over in the routine phase of a
// frame, ends them with their owner, and logs a routine that ends by a fault.
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Behaviour;
class World;
struct Lifetime;

struct RoutineEntry {
  RoutineScheduler* scheduler = nullptr;
  Behaviour* owner = nullptr;
  std::shared_ptr<Lifetime> ownerLife;
  Routine::Handle top;
  // The innermost routine that waits.
  Routine::Handle leaf;
  WaitKind wait = WaitKind::None;
  uint64_t frame = 0;
  double until = 0;
  AsyncOperationPtr op;
  std::function<bool()> condition;
  // Alive while the entry waits for a wake-up; the wake-up holds it weakly, so a late one finds nothing.
  std::shared_ptr<RoutineEntry*> wakeToken;
  bool running = false;
  bool cancelled = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();

  void start(Behaviour& owner, Routine routine);
  void update();
  void stopOwnedBy(const Behaviour* owner);
  void dropDead();
  void clear();
  size_t runningCount(const Behaviour* owner) const;

  // Called by the awaitables.
  void suspend(Routine::Handle h, WaitKind kind);
  // The wake-up of the wait the entry has just begun.
  Wake wakeFor(RoutineEntry& e);
  uint64_t frame() const;
  double gameTime() const;

 private:
  void resume(RoutineEntry& e, std::coroutine_handle<> h);
  // On the main thread, from the main-thread queue.
  void wake(RoutineEntry& e);
  void finishIfDone(RoutineEntry& e);
  void cleanup();

  World& world_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  int depth_ = 0;
};

}  // namespace engine
