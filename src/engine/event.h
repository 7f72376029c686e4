#pragma once
// Events of UI elements and behaviours. Bindings written in the scene file call a registered method of a
// component (with a fixed argument, or the event's own value); listeners added at run time follow them, in
// the order they were added, and can be removed.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/method_info.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace engine {

struct EventBinding {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  // The fixed argument; passing the event's value instead when `passValue` is set.
  MethodArg argument;
  bool passValue = false;
};

template <class... A>
class Event {
 public:
  using Listener = std::function<void(A...)>;
  using ListenerId = int;

  Event() = default;
  // A copy takes the scene bindings only; listeners added at run time belong to the original.
  Event(const Event& o) : bindings_(o.bindings_) {}
  Event& operator=(const Event& o) {
    bindings_ = o.bindings_;
    listeners_.clear();
    return *this;
  }

  ListenerId add(Listener fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void remove(ListenerId id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  std::vector<EventBinding>& bindings() { return bindings_; }
  const std::vector<EventBinding>& bindings() const { return bindings_; }

  void fire(A... args) {
    auto bindings = bindings_;
    for (auto& b : bindings) {
      // A binding whose target has been destroyed is a set-up fault; the caller's guard logs it.
      Component& target = *b.target;
      if (b.passValue) {
        if constexpr (sizeof...(A) == 1) b.method->call(target, toArg(args...));
      } else {
        b.method->call(target, b.argument);
      }
    }
    auto listeners = listeners_;
    for (auto& l : listeners) l.second(args...);
  }

 private:
  template <class V>
  static MethodArg toArg(V v) {
    if constexpr (std::is_same_v<V, float> || std::is_same_v<V, bool> || std::is_same_v<V, int>)
      return v;
    else
      return std::string(v);
  }

  std::vector<EventBinding> bindings_;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
