/*
 * Keeps a scene object's world placement worked out on demand and moves objects between parents
 * while holding on to their single owner. A change of a local value marks the object and
 * everything below it stale through placementChanged(); the next read recomputes it by way of
 * updatePlacement(), which asks the parent first. Activation, component attachment and enabling
 * are handed to the world.
 */
#include "engine/scene_object.h"

#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool on) {
  world_->setActive(*this, on);
}

SceneObject* SceneObject::childNamed(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

std::string SceneObject::path() const {
  // Gathered upwards and joined once: a deep object costs one pass, not one copy of the path per level.
  std::vector<const std::string*> names;
  size_t length = 0;
  for (const SceneObject* o = this; o; o = o->parent_) {
    names.push_back(&o->name_);
    length += o->name_.size() + 1;
  }
  std::string out;
  out.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) out += '/';
    out += **it;
  }
  return out;
}

void SceneObject::updatePlacement() const {
  if (!parent_) {
    placement_ = {localPosition_, localRotation_, localScale_};
  } else {
    // Asking the parent may recompute its chain upwards first, so a valid placement never rests on
    // a stale parent.
    const Placement& p = parent_->placement();
    // With a parent at x = 10, unrotated and scaled by 2, a local x of 3 gives 10 + 2 * 3 = 16.
    placement_.position = p.position + p.rotation * Vec3::scale(p.scale, localPosition_);
    placement_.rotation = (p.rotation * localRotation_).normalized();
    placement_.scale = Vec3::scale(p.scale, localScale_);
  }
  placementValid_ = true;
}

void SceneObject::placementChanged() {
  // Already stale means stale below too (a placement is only worked out after its parent's).
  if (!placementValid_) return;
  placementValid_ = false;
  // Counts only steps from valid to stale. placementStamp() brings the placement up to date before
  // it returns the number, so the next change is sure to count.
  ++placementStamp_;
  for (auto& c : children_) c->placementChanged();
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
  const Placement& p = placement();
  return p.position + p.rotation * Vec3::scale(p.scale, local);
}

void SceneObject::setPosition(Vec3 p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  Vec3 rel = parent_->rotation().inverse() * (p - parent_->position());
  Vec3 s = parent_->lossyScale();
  // Undoes updatePlacement(): offset, rotation, then scale. An axis the parent scales to zero
  // can't be undone, so its local value becomes 0 instead of a division by zero.
  setLocalPosition({s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

void SceneObject::setRotation(Quat q) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  placementChanged();
}

void SceneObject::lookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (d.length() < 1e-6f) return;
  setRotation(Quat::lookRotation(d, up));
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // Read before parent_ changes, since both are worked out through the old parent.
  Vec3 pos = position();
  Quat rot = rotation();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  // Holds the object between the two lists; erasing its entry without taking the pointer out first
  // would destroy it.
  std::unique_ptr<SceneObject> owned;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == this) {
      owned = std::move(*it);
      from.erase(it);
      break;
    }
  }
  if (!owned) return;
  bool wasActive = activeInHierarchy_;
  parent_ = parent;
  // Stale in any case: the kept placement was worked out under the old parent.
  placementChanged();
  if (parent) {
    scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  if (keepWorldPlacement) {
    setPosition(pos);
    setRotation(rot);
  }
  // A root has no parent to take activity from, so its open scene stands in for one.
  bool nowActive = activeSelf_ && (parent ? parent->activeInHierarchy_ : scene_->isOpen());
  if (wasActive && !nowActive) world_->deactivateTree(*this);
  if (!wasActive && nowActive) world_->activateTree(*this);
}

Component* SceneObject::addComponent(const ClassInfo& info) {
  auto c = info.create();
  Component* raw = c.get();
  world_->attachComponent(*this, std::move(c), info);
  return raw;
}

Component* SceneObject::addComponent(std::type_index type) {
  const ClassInfo* info = world_->classes().find(type);
  if (!info) throw std::logic_error("component class is not registered");
  return addComponent(*info);
}

const std::string& Component::className() const {
  return class_->name;
}

void Component::setEnabled(bool on) {
  world().setEnabled(*this, on);
}

}  // namespace engine
