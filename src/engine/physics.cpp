#include "engine/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/reflection.h"
#include "engine/vehicle_controller.h"
#include "engine/world.h"

namespace engine {

// Collision groups: scenery meets bodies and triggers (never itself), bodies and triggers meet all.
namespace {
constexpr int kGroupScenery = 1;
constexpr int kGroupBody = 2;
constexpr int kGroupTrigger = 4;
constexpr int kMaskScenery = kGroupBody | kGroupTrigger;
constexpr int kMaskAll = kGroupScenery | kGroupBody | kGroupTrigger;

// What a collision object stands for (its user index); the user pointer is the matching record.
constexpr int kKindCollider = 1;
constexpr int kKindBody = 2;

// Metres: colliders closer than this touch.
constexpr float kTouching = 1e-4f;

btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
Vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quat fromBt(const btQuaternion& q) {
  return Quat{q.x(), q.y(), q.z(), q.w()}.normalized();
}
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
bool isTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Triggers are tested after the step, on their own; the rest as the library does, without its console
// warning about pairs of fixed objects.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (isTriggerObject(a) || isTriggerObject(b)) return false;
    if (!a->isActive() && !b->isActive()) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
};

std::string where(const Component& c) {
  return c.className() + " on '" + c.object().path() + "'";
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Components

void RigidBody::reflect(ClassBuilder<RigidBody>& c) {
  c.field("velocity", &RigidBody::velocity)
      .field("angularVelocity", &RigidBody::angularVelocity)
      .field("interpolate", &RigidBody::interpolate)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("mass", &RigidBody::mass)
      .field("friction", &RigidBody::friction)
      .field("restitution", &RigidBody::restitution)
      .field("linearDamping", &RigidBody::linearDamping)
      .field("angularDamping", &RigidBody::angularDamping)
      .field("centerOfMass", &RigidBody::centerOfMass);
}

void Collider::reflect(ClassBuilder<Collider>& c) {
  c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

void BoxCollider::reflect(ClassBuilder<BoxCollider>& c) {
  c.inherits<Collider>().field("size", &BoxCollider::size);
}

void SphereCollider::reflect(ClassBuilder<SphereCollider>& c) {
  c.inherits<Collider>().field("radius", &SphereCollider::radius);
}

void BallJoint::reflect(ClassBuilder<BallJoint>& c) {
  c.field("connectedBody", &BallJoint::connectedBody).field("anchor", &BallJoint::anchor);
}

void BoxCollider::bounds(Vec3& mn, Vec3& mx) const {
  const SceneObject& o = object();
  Vec3 half = Vec3::scale(o.lossyScale(), size) * 0.5f;
  Vec3 c = o.transformPoint(center);
  Quat r = o.rotation();
  // The box that holds the turned box.
  Vec3 ax = r * Vec3{half.x, 0, 0}, ay = r * Vec3{0, half.y, 0}, az = r * Vec3{0, 0, half.z};
  Vec3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
           std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  mn = c - ext;
  mx = c + ext;
}

void SphereCollider::bounds(Vec3& mn, Vec3& mx) const {
  const SceneObject& o = object();
  Vec3 s = o.lossyScale();
  float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  Vec3 c = o.transformPoint(center);
  mn = c - Vec3{r, r, r};
  mx = c + Vec3{r, r, r};
}

std::string BoxCollider::invalidReason() const {
  if (!finite(center)) return "center is not finite";
  if (!finite(size) || !(size.x > 0) || !(size.y > 0) || !(size.z > 0))
    return "size must be positive and finite";
  return {};
}

std::string SphereCollider::invalidReason() const {
  if (!finite(center)) return "center is not finite";
  if (!std::isfinite(radius) || !(radius > 0)) return "radius must be positive and finite";
  return {};
}

namespace {
std::string bodyInvalidReason(const RigidBody& rb) {
  if (!rb.isKinematic && (!std::isfinite(rb.mass) || !(rb.mass > 0)))
    return "a dynamic body needs a positive, finite mass";
  if (!finite(rb.velocity) || !finite(rb.angularVelocity) || !finite(rb.centerOfMass))
    return "velocity or centre of mass is not finite";
  for (float f : {rb.friction, rb.restitution, rb.linearDamping, rb.angularDamping})
    if (!std::isfinite(f) || f < 0)
      return "friction, restitution and damping must be finite and not negative";
  return {};
}

std::string jointInvalidReason(const BallJoint& j) {
  if (!finite(j.anchor)) return "anchor is not finite";
  if (!j.connectedBody) return "connectedBody names no rigid body";
  RigidBody* own = j.object().componentInParent<RigidBody>();
  if (!own) return "its object has no rigid body";
  if (own == j.connectedBody.get()) return "it joins a body to itself";
  return {};
}

void validateTree(const SceneObject& o, bool vehicles, std::vector<std::string>& out) {
  for (auto& c : o.components()) {
    std::string reason;
    if (auto* col = dynamic_cast<const Collider*>(c.get()))
      reason = col->invalidReason();
    else if (auto* rb = dynamic_cast<const RigidBody*>(c.get()))
      reason = bodyInvalidReason(*rb);
    else if (auto* j = dynamic_cast<const BallJoint*>(c.get()))
      reason = jointInvalidReason(*j);
    else if (auto* v = dynamic_cast<const VehicleController*>(c.get()); v && vehicles)
      reason = v->invalidReason();
    if (!reason.empty()) out.push_back(o.path() + ": " + c->className() + ": " + reason);
  }
  for (size_t i = 0; i < o.childCount(); ++i) validateTree(*o.child(i), vehicles, out);
}
}  // namespace

std::vector<std::string> validatePhysics(const SceneObject& root, bool vehicles) {
  std::vector<std::string> out;
  validateTree(root, vehicles, out);
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Simulation records

enum class Role { None, Scenery, Trigger, Part };

struct ShapeKey {
  int kind = -1;
  Vec3 size;
  Vec3 offset;
  Quat turn;
  bool operator==(const ShapeKey&) const = default;
};

struct ColliderSim {
  Ref<Collider> col;
  uint64_t order = 0;
  Role role = Role::None;
  Ref<RigidBody> owner;
  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  Vec3 lastPos;
  Quat lastRot;
  // The step in which the library object was last made or moved.
  uint64_t placedAt = 0;
  // The object's placement stamp and the centre that lastPos and lastRot were worked out from.
  uint64_t placementStamp = 0;
  Vec3 placedCenter;
  // The body it moves with, as last looked up, and what that lookup depended on: the placement stamp
  // (which a change of parents moves on) and the set of bodies.
  Ref<RigidBody> attached;
  uint64_t attachedStamp = 0;
  uint64_t attachedBodies = 0;
  bool attachedKnown = false;
  // A trigger's exact tests of the last step against the fixed colliders near it, by their library object.
  std::vector<std::pair<const btCollisionObject*, std::vector<std::pair<int, int>>>> tested;
  bool reported = false;
};

struct Sim {
  Ref<RigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSim*> parts;
  bool dirty = true;
  bool refused = false;
  bool reported = false;
  // What the physics last wrote, so that a change by code can be told from its own.
  Vec3 lastPos, lastVel, lastAng;
  Quat lastRot;
  Vec3 prevPos;
  Quat prevRot;
  // The data the library body was made from.
  float mass = 0;
  bool kinematic = false;
  Vec3 com;
};

struct JointSim {
  Ref<BallJoint> joint;
  std::unique_ptr<btPoint2PointConstraint> constraint;
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
  bool reported = false;
};

// The pairs of colliders that touch in one step, each once, the collider tracked first as a, in the order
// in which they were tracked, so that notifications come in a stable order.
class Touches {
 public:
  struct Touch {
    Ref<Collider> a, b;
    uint64_t orderA = 0, orderB = 0;
  };

  void add(Collider* a, uint64_t orderA, Collider* b, uint64_t orderB) {
    if (orderA > orderB) {
      std::swap(a, b);
      std::swap(orderA, orderB);
    }
    if (index_.emplace(Key{a, b}, list_.size()).second) list_.push_back({a, b, orderA, orderB});
  }
  void sort() {
    std::sort(list_.begin(), list_.end(), [](const Touch& x, const Touch& y) {
      return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
    });
    for (size_t i = 0; i < list_.size(); ++i)
      index_[Key{list_[i].a.rawPointer(), list_[i].b.rawPointer()}] = i;
  }
  // Whether the pair of these two live colliders is listed (a collider made where a gone one was is another).
  bool contains(const Ref<Collider>& a, const Ref<Collider>& b) const {
    auto it = index_.find(Key{a.get(), b.get()});
    return it != index_.end() && list_[it->second].a == a && list_[it->second].b == b;
  }
  const std::vector<Touch>& list() const { return list_; }

 private:
  struct Key {
    const Collider* a;
    const Collider* b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
    }
  };
  std::vector<Touch> list_;
  std::unordered_map<Key, size_t, KeyHash> index_;
};

struct Physics::Impl {
  World& world;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderSim>> colliders;
  std::unordered_map<const Collider*, ColliderSim*> byCollider;
  std::vector<std::unique_ptr<Sim>> bodies;
  std::unordered_map<const RigidBody*, Sim*> byBody;
  std::vector<std::unique_ptr<JointSim>> joints;
  std::vector<std::pair<Ref<Component>, PhysicsAction*>> actions;
  uint64_t nextOrder = 1;
  uint64_t made = 0;
  uint64_t steps = 0;
  // Moves on whenever a rigid body comes or goes, so that a collider's body looked up before still holds.
  uint64_t bodySet = 1;

  Touches touching;
  Touches contacts;
  void addTouch(Touches& list, Collider* a, Collider* b) {
    list.add(a, byCollider[a]->order, b, byCollider[b]->order);
  }

  explicit Impl(World& w) : world(w) {
    dynamics.setGravity({0, -9.81f, 0});
    // Only moving bodies have their bounds worked out again by the library at each step; the step itself
    // moves the bounds of the scenery and the triggers that code moved.
    dynamics.setForceUpdateAllAabbs(false);
    // Fixed steps of the length asked, no library sub-steps: the same input gives the same run.
    dynamics.getDispatchInfo().m_useContinuous = true;
  }

  Sim* simOf(const RigidBody* rb) {
    auto it = byBody.find(rb);
    return it == byBody.end() ? nullptr : it->second;
  }

  void removeCollider(ColliderSim& s) {
    if (s.object) dynamics.removeCollisionObject(s.object.get());
    s.object.reset();
    s.shape.reset();
    if (s.role == Role::Part)
      if (Sim* owner = simOf(s.owner.rawPointer())) owner->dirty = true;
    s.role = Role::None;
    s.owner = nullptr;
  }

  void removeBody(Sim& s) {
    for (auto& j : joints)
      if (j->constraint && (j->a == s.body.get() || j->b == s.body.get())) {
        dynamics.removeConstraint(j->constraint.get());
        j->constraint.reset();
      }
    if (s.body) dynamics.removeRigidBody(s.body.get());
    s.body.reset();
    s.compound.reset();
    s.placeholder.reset();
    s.parts.clear();
    if (RigidBody* rb = s.rb.get()) rb->sim_ = nullptr;
  }

  // The phases of a fixed step, in the order step() runs them.
  void forgetRemoved();
  void chooseBodies();
  void placeColliders();
  void rebuildBodies();
  void connectJoints();
  void takeUpCodeChanges();
  void runActions(float dt);
  void writeBack();
  void reportContacts();
  void updateTriggers();
  void notify(Collider& self, Collider& other, int kind);
};

namespace {
// World placement of a collider's own frame (its centre, its object's turn) and its scaled extent.
void colliderPlacement(const Collider& c, Vec3& pos, Quat& rot) {
  const SceneObject& o = c.object();
  pos = o.transformPoint(c.center);
  rot = o.rotation();
}

// Whether the collider's frame may have moved since lastPos and lastRot were taken.
bool mayHaveMoved(const ColliderSim& s) {
  return s.col->object().placementStamp() != s.placementStamp || !(s.col->center == s.placedCenter);
}

void notePlacement(ColliderSim& s, Vec3 p, Quat q) {
  s.lastPos = p;
  s.lastRot = q;
  s.placementStamp = s.col->object().placementStamp();
  s.placedCenter = s.col->center;
}

// The collider's body, looked up again only when its parents or the set of bodies changed: the walk up the
// parents through every component is most of what an unchanged collider would cost a step.
RigidBody* attachedBody(ColliderSim& s, uint64_t bodySet) {
  const Collider& c = *s.col;
  uint64_t stamp = c.object().placementStamp();
  if (!s.attachedKnown || s.attachedStamp != stamp || s.attachedBodies != bodySet) {
    s.attached = c.attachedRigidBody();
    s.attachedStamp = stamp;
    s.attachedBodies = bodySet;
    s.attachedKnown = true;
  }
  return s.attached.get();
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& k) {
  if (k.kind == static_cast<int>(ColliderShape::Sphere)) return std::make_unique<btSphereShape>(k.size.x);
  auto box = std::make_unique<btBoxShape>(bt(k.size * 0.5f));
  return box;
}

// A change below a tenth of a millimetre, or a turn below a tenth of a milliradian, is none.
bool sameShape(const ShapeKey& a, const ShapeKey& b) {
  auto near = [](Vec3 x, Vec3 y) { return Vec3::distance(x, y) < 1e-4f; };
  Quat d = a.turn * b.turn.inverse();
  return a.kind == b.kind && near(a.size, b.size) && near(a.offset, b.offset) &&
         Vec3{d.x, d.y, d.z}.length() < 5e-5f;
}

// A collider's placement in the frame of its body's object, from the local placements between them: the
// same to the bit while nothing between them moves, wherever the body drives.
void placementInBody(const Collider& c, const SceneObject& body, Vec3& offset, Quat& turn) {
  Vec3 p = c.center;
  Quat q;
  for (const SceneObject* o = &c.object(); o && o != &body; o = o->parent()) {
    p = o->localPosition() + o->localRotation() * Vec3::scale(o->localScale(), p);
    q = o->localRotation() * q;
  }
  offset = Vec3::scale(body.lossyScale(), p);
  turn = q.normalized();
}

ShapeKey shapeKeyOf(const Collider& c) {
  ShapeKey k;
  k.kind = static_cast<int>(c.shape());
  Vec3 s = absolute(c.object().lossyScale());
  if (c.shape() == ColliderShape::Sphere) {
    float r = static_cast<const SphereCollider&>(c).radius * std::max({s.x, s.y, s.z});
    k.size = {r, r, r};
  } else {
    k.size = Vec3::scale(s, static_cast<const BoxCollider&>(c).size);
  }
  return k;
}

btTransform transformOf(Vec3 p, Quat q) {
  return btTransform(bt(q), bt(p));
}

// The largest gap between two boxes along the axes that can part them (the face normals of both and the
// cross products of their edges); negative when they overlap on every one of them. The gap along an axis
// never exceeds the boxes' distance, and when all gaps are negative the boxes intersect.
float boxGap(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
  const btMatrix3x3& a = ta.getBasis();
  const btMatrix3x3& b = tb.getBasis();
  btVector3 d = tb.getOrigin() - ta.getOrigin();
  float r[3][3], abs[3][3], t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = d.dot(a.getColumn(i));
    for (int j = 0; j < 3; ++j) {
      r[i][j] = a.getColumn(i).dot(b.getColumn(j));
      abs[i][j] = std::fabs(r[i][j]);
    }
  }
  float gap = -1e30f;
  for (int i = 0; i < 3; ++i)
    gap = std::max(gap, std::fabs(t[i]) - ha[i] - hb[0] * abs[i][0] - hb[1] * abs[i][1] - hb[2] * abs[i][2]);
  for (int j = 0; j < 3; ++j)
    gap = std::max(gap, std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) - hb[j] -
                            ha[0] * abs[0][j] - ha[1] * abs[1][j] - ha[2] * abs[2][j]);
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // Edges that are parallel part nothing that the face normals do not.
      float length = std::sqrt(std::max(0.0f, 1 - r[i][j] * r[i][j]));
      if (length < 1e-4f) continue;
      float apart = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) - ha[i1] * abs[i2][j] -
                    ha[i2] * abs[i1][j] - hb[j1] * abs[i][j2] - hb[j2] * abs[i][j1];
      gap = std::max(gap, apart / length);
    }
  }
  return gap;
}

enum class Overlapping { No, Yes, Unsure };

// For two fixed boxes, whether the library's exact test would find them touching, when that is plain: the
// library rounds a box's edges by its margin, so boxes apart are apart for it too, and boxes whose cores
// (the boxes less the margin) overlap touch for it too. A millimetre either way is left to the library.
Overlapping boxesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  const btCollisionShape* sa = a.getCollisionShape();
  const btCollisionShape* sb = b.getCollisionShape();
  if (sa->getShapeType() != BOX_SHAPE_PROXYTYPE || sb->getShapeType() != BOX_SHAPE_PROXYTYPE)
    return Overlapping::Unsure;
  const auto& ba = *static_cast<const btBoxShape*>(sa);
  const auto& bb = *static_cast<const btBoxShape*>(sb);
  constexpr float kSure = 1e-3f;
  if (boxGap(a.getWorldTransform(), ba.getHalfExtentsWithMargin(), b.getWorldTransform(),
             bb.getHalfExtentsWithMargin()) > kTouching + kSure)
    return Overlapping::No;
  const btVector3 &ca = ba.getHalfExtentsWithoutMargin(), &cb = bb.getHalfExtentsWithoutMargin();
  if (ca[ca.minAxis()] > 0 && cb[cb.minAxis()] > 0 &&
      boxGap(a.getWorldTransform(), ca, b.getWorldTransform(), cb) < -kSure)
    return Overlapping::Yes;
  return Overlapping::Unsure;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// RigidBody access for vehicles and joints

bool RigidBody::simulated() const {
  return sim_ && sim_->body;
}

Vec3 RigidBody::pointVelocity(Vec3 p) const {
  if (!simulated()) return velocity;
  const btRigidBody& b = *sim_->body;
  return fromBt(b.getVelocityInLocalPoint(bt(p) - b.getCenterOfMassPosition()));
}

void RigidBody::applyImpulse(Vec3 impulse, Vec3 p) {
  if (!simulated() || isKinematic || !finite(impulse)) return;
  btRigidBody& b = *sim_->body;
  b.applyImpulse(bt(impulse), bt(p) - b.getCenterOfMassPosition());
}

void RigidBody::applyAngularImpulse(Vec3 impulse) {
  if (!simulated() || isKinematic || !finite(impulse)) return;
  sim_->body->applyTorqueImpulse(bt(impulse));
}

float RigidBody::inverseMassAt(Vec3 p, Vec3 dir) const {
  if (!simulated() || isKinematic) return 0;
  const btRigidBody& b = *sim_->body;
  return b.computeImpulseDenominator(bt(p), bt(dir));
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (!simulated()) return object().transformPoint(centerOfMass);
  return fromBt(sim_->body->getCenterOfMassPosition());
}

// An object that code moved since the last step (a teleport to a spawn point) is drawn where it now is, not
// swept from its old place.
bool RigidBody::drawsBetweenSteps() const {
  return interpolate && sim_ && object().position() == sim_->lastPos && object().rotation() == sim_->lastRot;
}

Vec3 RigidBody::drawPosition() const {
  if (!drawsBetweenSteps()) return object().position();
  return Vec3::lerp(sim_->prevPos, sim_->lastPos, world().physics().drawFraction());
}

Quat RigidBody::drawRotation() const {
  if (!drawsBetweenSteps()) return object().rotation();
  return Quat::slerp(sim_->prevRot, sim_->lastRot, world().physics().drawFraction());
}

DrawPlacement drawPlacement(const SceneObject& o) {
  for (const SceneObject* a = &o; a; a = a->parent()) {
    auto* rb = a->component<RigidBody>();
    if (!rb || !rb->simulated()) continue;
    // A body of its own moves the object apart from any body above it.
    if (!rb->interpolate) break;
    Quat toBody = a->rotation().inverse();
    Quat turn = rb->drawRotation();
    return {rb->drawPosition() + turn * (toBody * (o.position() - a->position())),
            turn * (toBody * o.rotation())};
  }
  return {o.position(), o.rotation()};
}

// ---------------------------------------------------------------------------------------------------------------
// Physics

Physics::Physics(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {}

Physics::~Physics() {
  for (auto& j : impl_->joints)
    if (j->constraint) impl_->dynamics.removeConstraint(j->constraint.get());
  for (auto& c : impl_->colliders)
    if (c->object) impl_->dynamics.removeCollisionObject(c->object.get());
  for (auto& b : impl_->bodies)
    if (b->body) impl_->dynamics.removeRigidBody(b->body.get());
}

void Physics::track(Component& c) {
  if (auto* col = dynamic_cast<Collider*>(&c)) {
    auto s = std::make_unique<ColliderSim>();
    s->col = col;
    s->order = impl_->nextOrder++;
    impl_->byCollider[col] = s.get();
    impl_->colliders.push_back(std::move(s));
  }
  if (auto* rb = dynamic_cast<RigidBody*>(&c)) {
    auto s = std::make_unique<Sim>();
    s->rb = rb;
    ++impl_->bodySet;
    impl_->byBody[rb] = s.get();
    impl_->bodies.push_back(std::move(s));
  }
  if (auto* j = dynamic_cast<BallJoint*>(&c)) {
    auto s = std::make_unique<JointSim>();
    s->joint = j;
    impl_->joints.push_back(std::move(s));
  }
  if (auto* a = dynamic_cast<PhysicsAction*>(&c)) impl_->actions.emplace_back(&c, a);
}

size_t Physics::simulatedBodies() const {
  return static_cast<size_t>(
      std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](auto& b) { return b->body != nullptr; }));
}

uint64_t Physics::shapesMade() const {
  return impl_->made;
}

size_t Physics::simulatedColliders() const {
  return static_cast<size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                           [](auto& c) { return c->role != Role::None; }));
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* ignore;
  int childIndex = -1;
  RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ig)
      : ClosestRayResultCallback(from, to), ignore(ig) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore || isTriggerObject(o) || proxy->m_collisionFilterGroup == 0) return false;
    // The callback is this cast's own; only the library's interface calls it const.
    return !const_cast<RayCallback*>(this)->cutBox(*o);
  }
  // A ray from outside a single box is cut here, exactly and quickly, and the library then skips the box
  // (its own cast is slow and loses its precision on large boxes). False for anything else, and for a ray
  // that starts in or on the box: the library decides those.
  bool cutBox(const btCollisionObject& o) {
    if (o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
    const btTransform toBox = o.getWorldTransform().inverse();
    const btVector3 a = toBox * m_rayFromWorld, d = toBox * m_rayToWorld - a;
    if (std::fabs(a.x()) <= half.x() && std::fabs(a.y()) <= half.y() && std::fabs(a.z()) <= half.z())
      return false;
    float enter = -1, leave = 2, outward = 0;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
      if (d[i] == 0) {
        if (std::fabs(a[i]) > half[i]) return true;
        continue;
      }
      float near = (-half[i] - a[i]) / d[i], far = (half[i] - a[i]) / d[i], side = -1;
      if (near > far) {
        std::swap(near, far);
        side = 1;
      }
      if (near > enter) {
        enter = near;
        face = i;
        outward = side;
      }
      leave = std::min(leave, far);
      if (enter > leave) return true;
    }
    if (face < 0 || enter < 0 || enter > 1 || enter >= m_closestHitFraction) return true;
    btVector3 normal(0, 0, 0);
    normal[face] = outward;
    m_closestHitFraction = enter;
    m_collisionObject = &o;
    m_hitNormalWorld = o.getWorldTransform().getBasis() * normal;
    m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, enter);
    childIndex = -1;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

Collider* colliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kKindCollider) {
    auto* s = static_cast<ColliderSim*>(o->getUserPointer());
    return s->col.get();
  }
  if (o->getUserIndex() == kKindBody) {
    auto* s = static_cast<Sim*>(o->getUserPointer());
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < s->parts.size())
      return s->parts[static_cast<size_t>(childIndex)]->col.get();
    return s->parts.empty() ? nullptr : s->parts.front()->col.get();
  }
  return nullptr;
}

RigidBody* bodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kKindBody) return static_cast<Sim*>(o->getUserPointer())->rb.get();
  return nullptr;
}
}  // namespace

bool Physics::raycast(Vec3 from, Vec3 to, const RigidBody* ignore, RaycastHit& hit) const {
  if (!finite(from) || !finite(to)) return false;
  const btCollisionObject* skip = nullptr;
  if (ignore && ignore->sim_ && ignore->sim_->body) skip = ignore->sim_->body.get();
  RayCallback cb(bt(from), bt(to), skip);
  // The default cast loses its precision on large boxes (a whole street's ground).
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  impl_->dynamics.rayTest(bt(from), bt(to), cb);
  if (!cb.hasHit()) return false;
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
  hit.distance = Vec3::distance(from, to) * cb.m_closestHitFraction;
  hit.collider = colliderOf(cb.m_collisionObject, cb.childIndex);
  hit.body = bodyOf(cb.m_collisionObject);
  return true;
}

std::vector<RigidBody*> Physics::bodiesNear(Vec3 point, float range) const {
  struct Near : btBroadphaseAabbCallback {
    std::vector<RigidBody*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (RigidBody* rb = bodyOf(o)) found.push_back(rb);
      return true;
    }
  } near;
  if (!finite(point) || !std::isfinite(range)) return {};
  constexpr float kAnyHeight = 1e6f;
  impl_->broadphase.aabbTest(bt(point - Vec3{range, kAnyHeight, range}),
                             bt(point + Vec3{range, kAnyHeight, range}), near);
  return std::move(near.found);
}

// Forget what has gone. A component made since in the memory of one that went is under the same address in
// the lookups, and is kept there.
void Physics::Impl::forgetRemoved() {
  auto forget = [](auto& lookup, const auto* gone, const auto* sim) {
    if (auto it = lookup.find(gone); it != lookup.end() && it->second == sim) lookup.erase(it);
  };
  for (auto& s : colliders)
    if (!s->col) removeCollider(*s);
  std::erase_if(colliders, [&](auto& s) {
    if (s->col) return false;
    forget(byCollider, s->col.rawPointer(), s.get());
    return true;
  });
  for (auto& s : bodies)
    if (!s->rb) removeBody(*s);
  std::erase_if(bodies, [&](auto& s) {
    if (s->rb) return false;
    forget(byBody, s->rb.rawPointer(), s.get());
    ++bodySet;
    return true;
  });
  std::erase_if(actions, [](auto& a) { return !a.first; });
}

// Which bodies take part.
void Physics::Impl::chooseBodies() {
  for (auto& sp : bodies) {
    Sim& s = *sp;
    RigidBody& rb = *s.rb;
    bool wanted = rb.isActiveAndEnabled() && !s.refused;
    if (wanted) {
      std::string reason = bodyInvalidReason(rb);
      if (!reason.empty()) {
        if (!s.reported) world.log().error(where(rb) + ": " + reason + "; left out of the simulation");
        s.reported = true;
        wanted = false;
      } else {
        s.reported = false;
      }
    }
    if (!wanted) {
      if (s.body) removeBody(s);
      continue;
    }
    if (s.body && (s.mass != rb.mass || s.kinematic != rb.isKinematic || !(s.com == rb.centerOfMass)))
      s.dirty = true;
  }
}

// Colliders: scenery, trigger, or a part of the body they move with.
void Physics::Impl::placeColliders() {
  for (auto& sp : colliders) {
    ColliderSim& s = *sp;
    Collider& c = *s.col;
    Role role = Role::None;
    RigidBody* owner = nullptr;
    if (c.isActiveAndEnabled()) {
      std::string reason = c.invalidReason();
      if (!reason.empty()) {
        if (!s.reported) world.log().error(where(c) + ": " + reason + "; left out of the simulation");
        s.reported = true;
      } else {
        s.reported = false;
        owner = attachedBody(s, bodySet);
        if (c.isTrigger) {
          role = Role::Trigger;
          owner = nullptr;
        } else if (!owner) {
          role = Role::Scenery;
        } else if (Sim* os = simOf(owner);
                   os && owner->isActiveAndEnabled() && !os->refused && bodyInvalidReason(*owner).empty()) {
          role = Role::Part;
        } else {
          owner = nullptr;
        }
      }
    }
    ShapeKey key = role == Role::None ? ShapeKey{} : shapeKeyOf(c);
    // Placement relative to the body's object, so that a part that moves on its body is rebuilt.
    if (role == Role::Part) placementInBody(c, owner->object(), key.offset, key.turn);
    if (role != s.role || owner != s.owner.get() || !sameShape(key, s.key)) {
      removeCollider(s);
      s.role = role;
      s.owner = owner;
      s.key = key;
      if (role == Role::None) continue;
      s.shape = makeShape(key);
      ++made;
      if (role == Role::Part) {
        simOf(owner)->dirty = true;
        continue;
      }
      Vec3 p;
      Quat q;
      colliderPlacement(c, p, q);
      if (role == Role::Scenery) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
        info.m_friction = 0.8f;
        info.m_restitution = 0.1f;
        s.object = std::make_unique<btRigidBody>(info);
        s.object->setWorldTransform(transformOf(p, q));
        s.object->setUserIndex(kKindCollider);
        s.object->setUserPointer(&s);
        dynamics.addRigidBody(static_cast<btRigidBody*>(s.object.get()), kGroupScenery, kMaskScenery);
      } else {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_STATIC_OBJECT);
        s.object->setWorldTransform(transformOf(p, q));
        s.object->setUserIndex(kKindCollider);
        s.object->setUserPointer(&s);
        dynamics.addCollisionObject(s.object.get(), kGroupTrigger, kMaskAll);
      }
      notePlacement(s, p, q);
      s.placedAt = steps;
    }
  }
}

// Bodies whose shape or data changed are made again, keeping their motion.
void Physics::Impl::rebuildBodies() {
  for (auto& sp : bodies) {
    Sim& s = *sp;
    RigidBody& rb = *s.rb;
    if (!rb.isActiveAndEnabled() || s.refused || !bodyInvalidReason(rb).empty()) continue;
    if (s.body && !s.dirty) continue;
    // Keep the motion, unless code set another since the last step.
    Vec3 keepVel = s.body && !rb.isKinematic && rb.velocity == s.lastVel ? fromBt(s.body->getLinearVelocity())
                                                                         : rb.velocity;
    Vec3 keepAng =
        s.body && rb.angularVelocity == s.lastAng ? fromBt(s.body->getAngularVelocity()) : rb.angularVelocity;
    if (s.body) {
      // Joints hold library bodies; they are made again below.
      removeBody(s);
    }
    s.compound = std::make_unique<btCompoundShape>();
    s.parts.clear();
    ++made;
    for (auto& cp : colliders) {
      if (cp->role != Role::Part || cp->owner.get() != &rb) continue;
      btTransform local =
          transformOf(cp->key.offset - Vec3::scale(rb.object().lossyScale(), rb.centerOfMass), cp->key.turn);
      s.compound->addChildShape(local, cp->shape.get());
      s.parts.push_back(cp.get());
    }
    btCollisionShape* shape = s.compound.get();
    int group = kGroupBody;
    if (s.parts.empty()) {
      // A body with no solid collider still moves and falls, and touches nothing.
      s.placeholder = std::make_unique<btSphereShape>(0.05f);
      shape = s.placeholder.get();
      group = 0;
    }
    float mass = rb.isKinematic ? 0.0f : rb.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0)) {
      float i = mass * 0.4f;
      inertia = {i, i, i};
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = rb.friction;
    info.m_restitution = rb.restitution;
    info.m_linearDamping = std::min(rb.linearDamping, 1.0f);
    info.m_angularDamping = std::min(rb.angularDamping, 1.0f);
    SceneObject& o = rb.object();
    Vec3 com = o.transformPoint(rb.centerOfMass);
    info.m_startWorldTransform = transformOf(com, o.rotation());
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(kKindBody);
    s.body->setUserPointer(&s);
    s.body->setActivationState(DISABLE_DEACTIVATION);
    if (rb.isKinematic) {
      s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      btVector3 mn, mx;
      shape->getAabb(btTransform::getIdentity(), mn, mx);
      float smallest = std::max(0.05f, std::min({mx.x() - mn.x(), mx.y() - mn.y(), mx.z() - mn.z()}));
      s.body->setCcdMotionThreshold(smallest * 0.5f);
      s.body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    s.body->setLinearVelocity(bt(keepVel));
    s.body->setAngularVelocity(bt(keepAng));
    dynamics.addRigidBody(s.body.get(), group, group ? kMaskAll : 0);
    rb.sim_ = &s;
    s.dirty = false;
    s.mass = rb.mass;
    s.kinematic = rb.isKinematic;
    s.com = rb.centerOfMass;
    s.lastPos = o.position();
    s.lastRot = o.rotation();
    s.prevPos = s.lastPos;
    s.prevRot = s.lastRot;
    s.lastVel = keepVel;
    s.lastAng = keepAng;
    rb.velocity = keepVel;
    rb.angularVelocity = keepAng;
  }
}

// Joints whose bodies both take part.
void Physics::Impl::connectJoints() {
  for (auto& jp : joints) {
    JointSim& j = *jp;
    BallJoint* joint = j.joint.get();
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    if (joint && joint->isActiveAndEnabled()) {
      std::string reason = jointInvalidReason(*joint);
      if (!reason.empty()) {
        if (!j.reported) world.log().error(where(*joint) + ": " + reason + "; left out of the simulation");
        j.reported = true;
      } else {
        j.reported = false;
        RigidBody* own = joint->object().componentInParent<RigidBody>();
        if (own->simulated() && joint->connectedBody->simulated()) {
          a = own->sim_->body.get();
          b = joint->connectedBody->sim_->body.get();
        }
      }
    }
    if (j.constraint && (j.a != a || j.b != b)) {
      dynamics.removeConstraint(j.constraint.get());
      j.constraint.reset();
    }
    if (!j.constraint && a && b) {
      btVector3 pivot = bt(joint->object().transformPoint(joint->anchor));
      j.constraint =
          std::make_unique<btPoint2PointConstraint>(*a, *b, a->getCenterOfMassTransform().inverse() * pivot,
                                                    b->getCenterOfMassTransform().inverse() * pivot);
      dynamics.addConstraint(j.constraint.get(), true);
      j.a = a;
      j.b = b;
    }
  }
  std::erase_if(joints, [](auto& j) { return !j->joint && !j->constraint; });
}

// Take up what code changed since the last step: moved objects, set velocities.
void Physics::Impl::takeUpCodeChanges() {
  for (auto& sp : bodies) {
    Sim& s = *sp;
    if (!s.body) continue;
    RigidBody& rb = *s.rb;
    SceneObject& o = rb.object();
    Vec3 p = o.position();
    Quat q = o.rotation();
    if (rb.isKinematic || !(p == s.lastPos) || !(q == s.lastRot)) {
      btTransform t = transformOf(o.transformPoint(rb.centerOfMass), q);
      s.body->setWorldTransform(t);
      s.body->setInterpolationWorldTransform(t);
      if (!rb.isKinematic) {
        s.prevPos = p;
        s.prevRot = q;
      }
    }
    if (!(rb.velocity == s.lastVel)) s.body->setLinearVelocity(bt(rb.velocity));
    if (!(rb.angularVelocity == s.lastAng)) s.body->setAngularVelocity(bt(rb.angularVelocity));
  }
  for (auto& sp : colliders) {
    ColliderSim& s = *sp;
    if (s.role != Role::Scenery || !mayHaveMoved(s)) continue;
    Vec3 p;
    Quat q;
    colliderPlacement(*s.col, p, q);
    bool moved = !(p == s.lastPos && q == s.lastRot);
    notePlacement(s, p, q);
    if (!moved) continue;
    s.object->setWorldTransform(transformOf(p, q));
    dynamics.updateSingleAabb(s.object.get());
    s.placedAt = steps;
  }
}

// Behaviours that drive bodies (vehicles) act just before the simulation moves them.
void Physics::Impl::runActions(float dt) {
  for (size_t i = 0; i < actions.size(); ++i) {
    Component* c = actions[i].first.get();
    auto* action = actions[i].second;
    if (!c || !c->isActiveAndEnabled()) continue;
    world.guarded(c, "a physics step", [&] { action->beforePhysicsStep(dt); });
  }
}

// Write placements back; a body the simulation lost to non-finite numbers leaves it.
void Physics::Impl::writeBack() {
  for (auto& sp : bodies) {
    Sim& s = *sp;
    if (!s.body) continue;
    RigidBody& rb = *s.rb;
    const btTransform& t = s.body->getWorldTransform();
    Quat q = fromBt(t.getRotation());
    Vec3 com = fromBt(t.getOrigin());
    Vec3 v = fromBt(s.body->getLinearVelocity());
    Vec3 w = fromBt(s.body->getAngularVelocity());
    if (!finite(com) || !finite(v) || !finite(w) || !std::isfinite(q.x + q.y + q.z + q.w)) {
      world.log().error(where(rb) +
                        ": the simulation gave a non-finite placement; left out of the simulation");
      s.refused = true;
      removeBody(s);
      continue;
    }
    SceneObject& o = rb.object();
    s.prevPos = s.lastPos;
    s.prevRot = s.lastRot;
    if (!rb.isKinematic) {
      o.setRotation(q);
      o.setPosition(com - q * Vec3::scale(o.lossyScale(), rb.centerOfMass));
      rb.velocity = v;
      rb.angularVelocity = w;
    }
    s.lastPos = o.position();
    s.lastRot = o.rotation();
    s.lastVel = rb.velocity;
    s.lastAng = rb.angularVelocity;
  }
}

// Solid contacts that are new this step.
void Physics::Impl::reportContacts() {
  Touches now;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < mf->getNumContacts(); ++k) {
      const btManifoldPoint& pt = mf->getContactPoint(k);
      if (pt.getDistance() > 0.01f) continue;
      Collider* a = colliderOf(mf->getBody0(), pt.m_index0);
      Collider* b = colliderOf(mf->getBody1(), pt.m_index1);
      if (a && b) addTouch(now, a, b);
    }
  }
  now.sort();
  for (auto& t : now.list()) {
    bool was = contacts.contains(t.a, t.b);
    if (!was && t.a && t.b) notify(*t.a, *t.b, kCollisionEnter);
    if (!was && t.a && t.b) notify(*t.b, *t.a, kCollisionEnter);
  }
  contacts = std::move(now);
}

// Triggers follow their objects; the broad phase names what each may touch, an exact test decides.
void Physics::Impl::updateTriggers() {
  std::vector<ColliderSim*> triggers;
  for (auto& sp : colliders)
    if (sp->role == Role::Trigger) triggers.push_back(sp.get());
  if (!triggers.empty())
    for (auto& sp : bodies)
      if (sp->body) dynamics.updateSingleAabb(sp->body.get());
  for (ColliderSim* t : triggers) {
    ColliderSim& s = *t;
    if (!mayHaveMoved(s)) continue;
    Vec3 p;
    Quat q;
    colliderPlacement(*s.col, p, q);
    bool moved = !(p == s.lastPos && q == s.lastRot);
    notePlacement(s, p, q);
    if (!moved) continue;
    s.object->setWorldTransform(transformOf(p, q));
    dynamics.updateSingleAabb(s.object.get());
    s.placedAt = steps;
  }

  struct Overlap : btCollisionWorld::ContactResultCallback {
    std::vector<std::pair<int, int>> parts;
    const btCollisionObject* first = nullptr;
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
      // Faces that only touch count, as they always have.
      if (pt.getDistance() > kTouching) return 0;
      if (w0->getCollisionObject() != first) std::swap(index0, index1);
      std::pair<int, int> p{index0, index1};
      if (std::find(parts.begin(), parts.end(), p) == parts.end()) parts.push_back(p);
      return 0;
    }
  };
  struct Candidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      if (proxy->m_collisionFilterGroup != 0)
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  };
  Touches now;
  for (ColliderSim* t : triggers) {
    btCollisionObject* oa = t->object.get();
    btBroadphaseProxy* proxy = oa->getBroadphaseHandle();
    if (!proxy) continue;
    Candidates near;
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, near);
    std::vector<std::pair<const btCollisionObject*, std::vector<std::pair<int, int>>>> tested;
    for (btCollisionObject* ob : near.found) {
      const ColliderSim* fixed = ob->getUserIndex() == kKindCollider
                                     ? static_cast<const ColliderSim*>(ob->getUserPointer())
                                     : nullptr;
      // A pair of triggers is tested once, from the one tracked first.
      if (ob == oa || (fixed && isTriggerObject(ob) && fixed->order < t->order)) continue;
      // Two colliders that stayed where they were touch as they did at the last step; the candidates
      // mostly come in the same order as then.
      const std::vector<std::pair<int, int>>* parts = nullptr;
      if (fixed && t->placedAt < steps && fixed->placedAt < steps) {
        size_t i = tested.size();
        if (i < t->tested.size() && t->tested[i].first == ob) {
          parts = &t->tested[i].second;
        } else {
          for (auto& e : t->tested)
            if (e.first == ob) parts = &e.second;
        }
      }
      Overlap cb;
      Overlapping plain = parts || !fixed ? Overlapping::Unsure : boxesOverlap(*oa, *ob);
      if (parts) {
        cb.parts = *parts;
      } else if (plain == Overlapping::Yes) {
        cb.parts = {{-1, -1}};
      } else if (plain == Overlapping::Unsure) {
        cb.first = oa;
        // Above 0, so that the exact test runs without a contact record of the solver's.
        cb.m_closestDistanceThreshold = kTouching;
        dynamics.contactPairTest(oa, ob, cb);
      }
      if (fixed) tested.emplace_back(ob, cb.parts);
      for (auto [ia, ib] : cb.parts) {
        Collider* a = colliderOf(oa, ia);
        Collider* b = colliderOf(ob, ib);
        if (a && b && &a->object() != &b->object()) addTouch(now, a, b);
      }
    }
    t->tested = std::move(tested);
  }
  now.sort();

  for (auto& p : now.list()) {
    bool was = touching.contains(p.a, p.b);
    int kind = was ? kVolumeStay : kVolumeEnter;
    if (p.a && p.b) notify(*p.a, *p.b, kind);
    if (p.a && p.b) notify(*p.b, *p.a, kind);
  }
  for (auto& t : touching.list()) {
    if (!t.a || !t.b || !t.a->isActiveAndEnabled() || !t.b->isActiveAndEnabled()) continue;
    bool still = now.contains(t.a, t.b);
    if (!still) {
      notify(*t.a, *t.b, kVolumeExit);
      if (t.a && t.b) notify(*t.b, *t.a, kVolumeExit);
    }
  }
  touching = std::move(now);
}

// Tells both objects of a touching pair, and the body a collider moves with, once each.
void Physics::Impl::notify(Collider& self, Collider& other, int kind) {
  if (!self.alive() || !other.alive()) return;
  world.dispatchVolume(self.object(), other, kind);
  if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->object() != &self.object())
    world.dispatchVolume(rb->object(), other, kind);
}

void Physics::step(float dt) {
  Impl& m = *impl_;
  ++m.steps;
  m.forgetRemoved();
  m.chooseBodies();
  m.placeColliders();
  m.rebuildBodies();
  m.connectJoints();
  m.takeUpCodeChanges();
  m.runActions(dt);
  m.dynamics.stepSimulation(dt, 0, dt);
  m.writeBack();
  m.reportContacts();
  m.updateTriggers();
}

}  // namespace engine
