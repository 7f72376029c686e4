#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace engine {

void RigidBody::reflect(ClassBuilder<RigidBody>& c) {
  c.field("velocity", &RigidBody::velocity)
      .field("interpolate", &RigidBody::interpolate)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("mass", &RigidBody::mass);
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

bool Physics::overlaps(const Collider& a, const Collider& b) const {
  if (a.shape() == ColliderShape::Sphere && b.shape() == ColliderShape::Sphere) {
    auto& sa = static_cast<const SphereCollider&>(a);
    auto& sb = static_cast<const SphereCollider&>(b);
    Vec3 mn, mx, mn2, mx2;
    sa.bounds(mn, mx);
    sb.bounds(mn2, mx2);
    float ra = (mx.x - mn.x) / 2, rb = (mx2.x - mn2.x) / 2;
    return Vec3::distance((mn + mx) / 2, (mn2 + mx2) / 2) <= ra + rb;
  }
  Vec3 amin, amax, bmin, bmax;
  a.bounds(amin, amax);
  b.bounds(bmin, bmax);
  return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
         amax.z >= bmin.z;
}

void Physics::track(Component& c) {
  if (auto* col = dynamic_cast<Collider*>(&c)) colliders_.emplace_back(col);
  if (auto* rb = dynamic_cast<RigidBody*>(&c)) bodies_.emplace_back(rb);
}

void Physics::step(float dt) {
  std::erase_if(bodies_, [](auto& r) { return !r; });
  std::erase_if(colliders_, [](auto& r) { return !r; });
  for (auto& ref : bodies_) {
    RigidBody* rb = ref.get();
    if (!rb->isActiveAndEnabled() || rb->isKinematic) continue;
    if (rb->velocity.length() > 0) rb->object().setPosition(rb->object().position() + rb->velocity * dt);
  }
  std::vector<Collider*> all;
  for (auto& ref : colliders_)
    if (ref->isActiveAndEnabled()) all.push_back(ref.get());
  // Each collider's box once per step: a city holds hundreds of colliders, and the pairs go by their square.
  struct Box {
    Vec3 min, max;
  };
  std::vector<Box> boxes(all.size());
  for (size_t i = 0; i < all.size(); ++i) all[i]->bounds(boxes[i].min, boxes[i].max);
  auto boxesOverlap = [&](size_t i, size_t j) {
    const Box &a = boxes[i], &b = boxes[j];
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
  };

  std::vector<Pair> now;
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      Collider* a = all[i];
      Collider* b = all[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (&a->object() == &b->object()) continue;
      // Two spheres are tested exactly; anything else by the boxes that hold them.
      bool spheres = a->shape() == ColliderShape::Sphere && b->shape() == ColliderShape::Sphere;
      if (spheres ? overlaps(*a, *b) : boxesOverlap(i, j)) now.push_back({a, b});
    }

  auto same = [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; };
  auto notify = [&](Collider& self, Collider& other, int kind) {
    if (!self.alive() || !other.alive()) return;
    world_.dispatchVolume(self.object(), other, kind);
    if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->object() != &self.object())
      world_.dispatchVolume(rb->object(), other, kind);
  };
  for (auto& p : now) {
    bool was = std::any_of(touching_.begin(), touching_.end(), [&](const Pair& t) { return same(t, p); });
    int kind = was ? 1 : 0;
    if (p.a && p.b) notify(*p.a, *p.b, kind);
    if (p.a && p.b) notify(*p.b, *p.a, kind);
  }
  for (auto& t : touching_) {
    if (!t.a || !t.b || !t.a->isActiveAndEnabled() || !t.b->isActiveAndEnabled()) continue;
    bool still = std::any_of(now.begin(), now.end(), [&](const Pair& p) { return same(t, p); });
    if (!still) {
      notify(*t.a, *t.b, 2);
      if (t.a && t.b) notify(*t.b, *t.a, 2);
    }
  }
  touching_ = std::move(now);
}

}  // namespace engine
