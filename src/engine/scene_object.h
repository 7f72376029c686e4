#pragma once
// Scene objects and the components attached to them. An object has a name, a tag, its own active flag, a
// local placement under its parent and ordered children; it is active in the hierarchy when its own flag and
// those of all its ancestors are on (and its scene is open). Objects and components belong to the world that
// made them.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class World;
class Scene;
class Component;
struct ClassInfo;

class ObjectBuilder;

class SceneObject : public Tracked {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  // Marked for destruction at the end of this frame.
  bool destroyPending() const { return destroyPending_; }

  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // A direct child by name, found also when it is switched off.
  SceneObject* childNamed(std::string_view name) const;
  // Moves the object under another parent (nullptr: a root of its scene); keeps its world placement.
  void setParent(SceneObject* parent, bool keepWorldPlacement = true);
  // Names from the scene root down, joined by '/'.
  std::string path() const;

  // Placement. Local values are relative to the parent; the others are in world space.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    placementChanged();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    placementChanged();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    placementChanged();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerDegrees(); }
  void setLocalEulerAngles(Vec3 deg) {
    localRotation_ = Quat::euler(deg);
    placementChanged();
  }
  Vec3 position() const { return placement().position; }
  void setPosition(Vec3 p);
  Quat rotation() const { return placement().rotation; }
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  Vec3 lossyScale() const { return placement().scale; }
  // Goes up whenever the world placement may have changed (the object's own, one above it, or its parent),
  // so that code that keeps something derived from it can tell at a glance that it still holds.
  uint64_t placementStamp() const {
    placement();
    return placementStamp_;
  }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }
  void rotateLocal(Vec3 deg) { setLocalRotation(localRotation_ * Quat::euler(deg)); }
  void translateLocal(Vec3 d) { setPosition(position() + rotation() * d); }
  void lookAt(Vec3 target, Vec3 up = {0, 1, 0});
  Vec3 transformPoint(Vec3 local) const;

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* component() const;
  // Self first, then descendants depth first; active objects only unless asked.
  template <class T>
  T* componentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> componentsInChildren(bool includeInactive = false) const;
  // Self first, then the parent chain.
  template <class T>
  T* componentInParent() const;
  // Adds a registered component class at run time.
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(std::type_index(typeid(T))));
  }
  Component* addComponent(const ClassInfo& info);
  // Throws std::logic_error when the class is not registered.
  Component* addComponent(std::type_index type);

 private:
  friend class World;
  friend class ObjectBuilder;
  friend class SceneLoader;
  SceneObject(World& world, std::string name);

  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  // The world placement, worked out from the parent's when asked after a change and kept until the next:
  // a deep object costs no walk up its parents while nothing moved.
  struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  const Placement& placement() const {
    if (!placementValid_) updatePlacement();
    return placement_;
  }
  void updatePlacement() const;
  // Marks the placement of this object and everything under it as stale.
  void placementChanged();

  World* world_;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  // A kept placement holds only while its parent's does: an object whose placement is stale has stale
  // placements all the way down.
  mutable Placement placement_;
  mutable bool placementValid_ = false;
  uint64_t placementStamp_ = 0;
};

// What every component shares: its object, its class and its enabled flag.
class Component : public Tracked {
 public:
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  World& world() const { return object_->world(); }
  const ClassInfo& classInfo() const { return *class_; }
  const std::string& className() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

  template <class T>
  T* component() const {
    return object_->component<T>();
  }

 protected:
  Component() = default;

 private:
  friend class World;
  friend class SceneObject;
  friend class ObjectBuilder;
  SceneObject* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  bool enabled_ = true;
  uint64_t sequence_ = 0;
};

template <class T>
T* SceneObject::component() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
void SceneObject::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (auto& ch : children_) {
    ch->collect(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::componentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collect(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::componentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collect(out, includeInactive, false);
  return out;
}

template <class T>
T* SceneObject::componentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (auto* t = o->component<T>()) return t;
  return nullptr;
}

}  // namespace engine
