#pragma once
// Weak references between scene objects and components. A reference reads as none once its target has been
// destroyed (purged at the end of a frame); using a dead or empty reference raises DeadReference, which the
// world's fault isolation logs and turns into the end of that one call.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

struct Lifetime {
  bool alive = true;
};

class DeadReference : public std::runtime_error {
 public:
  explicit DeadReference(const std::string& what) : std::runtime_error(what) {}
};

// Anything a reference can point at: scene objects and components.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<Lifetime>()) {}
  Tracked(const Tracked&) : life_(std::make_shared<Lifetime>()) {}
  // An object keeps its own lifetime whatever is assigned to it, so there is nothing to copy, from itself or
  // another. NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { life_->alive = false; }
  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }
  bool alive() const { return life_->alive; }

 protected:
  void markDead() { life_->alive = false; }

 private:
  std::shared_ptr<Lifetime> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->lifetime();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.rawPointer()), life_(other.lifeToken()) {}

  T* get() const { return ptr_ && life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  // For copying and remapping only: the pointer even when the target is gone.
  T* rawPointer() const { return ptr_; }
  const std::shared_ptr<Lifetime>& lifeToken() const { return life_; }

 private:
  T* checked() const {
    T* p = get();
    if (!p) throw DeadReference(ptr_ ? "the referenced object has been destroyed" : "a reference is not set");
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<Lifetime> life_;
};

}  // namespace engine
