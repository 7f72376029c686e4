#pragma once
// Rigid-body physics for the game's objects, with a library underneath that only physics.cpp sees.
//
// A RigidBody makes its object a moving body; the non-trigger colliders on it and under it (down to another
// body) are its shape. A non-trigger collider with no body on itself or a parent is fixed scenery. Trigger
// colliders take no part in collisions: their enter, stay and exit notifications are worked out once per
// fixed step, after the bodies moved, from the pairs the broad phase finds and an exact overlap test. A pair
// counts when at least one collider is a trigger (trigger against trigger too). A collider that is switched
// off or destroyed leaves without an exit; an object moved by code is seen at the next step. Touches between
// solid colliders reach behaviours as onCollisionEnter once per new contact.
//
// Placement written by code wins over the simulation: a moved object or a velocity set on its body is taken
// up at the next step. Bad data (a collider with a size that is not positive and finite, a dynamic body with
// no positive mass) is one error line, and that component is left out of the simulation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class Physics;

class RigidBody : public Component {
 public:
  // World space, m/s and radians/s.
  Vec3 velocity;
  Vec3 angularVelocity;
  // Smooths the drawn placement between physics steps; the simulated placement is unchanged.
  bool interpolate = false;
  // Moved by code only; pushes dynamic bodies but is never pushed.
  bool isKinematic = false;
  float mass = 1000;
  float friction = 0.6f;
  float restitution = 0.1f;
  float linearDamping = 0.02f;
  float angularDamping = 0.1f;
  // In the object's own space; vehicles sit theirs low so that they do not tip over.
  Vec3 centerOfMass;

  // Whether the physics simulates this body now (off while its object is, or when its data was refused).
  bool simulated() const;
  // For vehicle and joint code, during a fixed step: velocities and impulses at world points, effective at
  // once, and the body's resistance to an impulse there along a direction (1 / effective mass).
  Vec3 pointVelocity(Vec3 worldPoint) const;
  void applyImpulse(Vec3 impulse, Vec3 worldPoint);
  void applyAngularImpulse(Vec3 impulse);
  float inverseMassAt(Vec3 worldPoint, Vec3 direction) const;
  Vec3 worldCenterOfMass() const;
  // The placement to draw: between the last two steps when interpolating, else the object's own.
  Vec3 drawPosition() const;
  Quat drawRotation() const;

  static void reflect(ClassBuilder<RigidBody>& c);

 private:
  friend class Physics;
  bool drawsBetweenSteps() const;
  struct Sim* sim_ = nullptr;
};

// Where an object is drawn: carried along with the nearest simulated body on it or above it when that body
// interpolates (so that a car's wheels and body move with it), else where it is.
struct DrawPlacement {
  Vec3 position;
  Quat rotation;
};
DrawPlacement drawPlacement(const SceneObject& o);

enum class ColliderShape { Box, Sphere };

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;
  virtual ColliderShape shape() const = 0;
  // The world-space box that holds the collider.
  virtual void bounds(Vec3& min, Vec3& max) const = 0;
  // Empty when the collider's own data can be simulated, else why not.
  virtual std::string invalidReason() const = 0;
  // The rigid body the collider moves with: on its object or the nearest parent.
  RigidBody* attachedRigidBody() const { return object().componentInParent<RigidBody>(); }
  static void reflect(ClassBuilder<Collider>& c);
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  ColliderShape shape() const override { return ColliderShape::Box; }
  void bounds(Vec3& min, Vec3& max) const override;
  std::string invalidReason() const override;
  static void reflect(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  void bounds(Vec3& min, Vec3& max) const override;
  std::string invalidReason() const override;
  static void reflect(ClassBuilder<SphereCollider>& c);
};

// A ball joint that holds a point of this object's body (anchor, in this object's space) to the same point
// of another body: a trailer on its truck's hitch.
class BallJoint : public Component {
 public:
  Ref<RigidBody> connectedBody;
  Vec3 anchor;
  static void reflect(ClassBuilder<BallJoint>& c);
};

// Code that works on bodies inside each fixed step, after code moved objects and before the simulation
// advances (a vehicle's wheels).
class PhysicsAction {
 public:
  virtual ~PhysicsAction() = default;
  virtual void beforePhysicsStep(float dt) = 0;
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  // The body hit, nullptr for scenery.
  RigidBody* body = nullptr;
};

// "path: reason" for every collider, body and joint in the tree that the physics would refuse, and with
// `vehicles` every vehicle it could not drive (no wheels); the content build rejects such scenes and
// templates.
std::vector<std::string> validatePhysics(const SceneObject& root, bool vehicles = true);

class Physics {
 public:
  explicit Physics(World& world);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The world tells the physics of every component it makes, so that a step never searches the scenes.
  void track(Component& c);
  // One fixed step: takes up what code changed, runs the actions, advances the simulation, writes the
  // placements back, then sends collision and volume notifications.
  void step(float dt);
  // Fraction of a fixed step that game time has run past the last step (for drawing).
  void setDrawFraction(float f) { drawFraction_ = f; }
  float drawFraction() const { return drawFraction_; }

  // The nearest solid collider along the segment, triggers and `ignore`'s own colliders skipped.
  bool raycast(Vec3 from, Vec3 to, const RigidBody* ignore, RaycastHit& hit) const;
  // The simulated bodies whose bounds reach within `range` of the point across the ground (any height), as
  // the broad phase last placed them; a cheap first cut for code that looks for vehicles nearby.
  std::vector<RigidBody*> bodiesNear(Vec3 point, float range) const;
  Vec3 gravity() const { return {0, -9.81f, 0}; }
  // How many bodies and solid colliders take part now (for tools and benchmarks).
  size_t simulatedBodies() const;
  size_t simulatedColliders() const;
  // How many collider shapes and bodies the physics has made for the library so far: none while nothing
  // changes.
  uint64_t shapesMade() const;

  struct Impl;

 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
  float drawFraction_ = 0;
};

}  // namespace engine
