#pragma once
// The small physics the game needs: rigid bodies that carry a velocity, box and sphere colliders, and trigger
// volumes whose enter, stay and exit notifications are worked out once per fixed step from the pairs that
// overlap. A pair counts when at least one of its colliders is a trigger. A collider that is switched off or
// destroyed leaves without an exit notification.
#include <set>
#include <utility>
#include <vector>

#include "engine/reflection.h"

namespace engine {

class RigidBody : public Component {
 public:
  Vec3 velocity;
  Vec3 angularVelocity;
  bool interpolate = false;
  bool isKinematic = false;
  float mass = 1000;
  static void reflect(ClassBuilder<RigidBody>& c);
};

enum class ColliderShape { Box, Sphere };

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;
  virtual ColliderShape shape() const = 0;
  // The world-space box that holds the collider.
  virtual void bounds(Vec3& min, Vec3& max) const = 0;
  // The rigid body the collider moves with: on its object or the nearest parent.
  RigidBody* attachedRigidBody() const { return object().componentInParent<RigidBody>(); }
  static void reflect(ClassBuilder<Collider>& c);
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  ColliderShape shape() const override { return ColliderShape::Box; }
  void bounds(Vec3& min, Vec3& max) const override;
  static void reflect(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  void bounds(Vec3& min, Vec3& max) const override;
  static void reflect(ClassBuilder<SphereCollider>& c);
};

class Physics {
 public:
  explicit Physics(World& world) : world_(world) {}
  // The world tells the physics of every component it makes, so that a step never searches the scenes.
  void track(Component& c);
  // One fixed step: moves rigid bodies by their velocity, then sends the volume notifications.
  void step(float dt);
  bool overlaps(const Collider& a, const Collider& b) const;

 private:
  struct Pair {
    Ref<Collider> a, b;
  };
  World& world_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<RigidBody>> bodies_;
  std::vector<Pair> touching_;
};

}  // namespace engine
