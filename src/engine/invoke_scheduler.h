#pragma once
// Calls by method name: a registered method of a behaviour, without arguments, called after game-time
// seconds, once or repeatedly, in the delayed-call phase of a frame. Due calls run earliest first (the order
// they were asked in breaks ties); a call ends with its owner.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class World;
struct Lifetime;
struct MethodInfo;

class InvokeScheduler {
 public:
  explicit InvokeScheduler(World& world) : world_(world) {}

  // An unknown method, or one that takes an argument, is an error line and no call.
  void invoke(Behaviour& owner, std::string_view method, float delay, float interval, bool repeating);
  void cancel(const Behaviour& owner, std::string_view method);
  void cancelAll(const Behaviour& owner);
  size_t pending(const Behaviour& owner, std::string_view method) const;
  // Runs every call that is due by now, including calls that become due while it runs.
  void run();
  void dropDead();
  void clear();

 private:
  struct Invocation {
    Behaviour* owner;
    std::shared_ptr<Lifetime> life;
    std::string method;
    const MethodInfo* info;
    double due;
    float interval;
    bool repeating;
    bool cancelled = false;
    uint64_t order;
  };

  World& world_;
  std::vector<std::unique_ptr<Invocation>> invocations_;
  uint64_t order_ = 0;
};

}  // namespace engine
