#include "engine/navigation.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/world.h"

namespace engine {

namespace {
// A box with a size that is not a positive finite number is a content fault the physics reports; left in, it
// would spoil the whole mesh.
bool usable(Vec3 center, Vec3 size) {
  for (float v : {center.x, center.y, center.z, size.x, size.y, size.z})
    if (!std::isfinite(v)) return false;
  return size.x > 0 && size.y > 0 && size.z > 0;
}
}  // namespace

Navigation::Navigation(World& world) : world_(world) {}
Navigation::~Navigation() = default;

void Navigation::invalidate() {
  stale_ = true;
  mesh_.reset();
}

NavGeometry Navigation::gatherGeometry() const {
  NavGeometry geometry;
  for (Collider* c : world_.findComponents<Collider>()) {
    if (!c->enabled() || c->isTrigger || c->attachedRigidBody()) continue;
    const SceneObject& o = c->object();
    if (c->shape() == ColliderShape::Box) {
      auto* box = static_cast<BoxCollider*>(c);
      Vec3 scale = o.lossyScale();
      // A mirrored object still has a box of the same size.
      Vec3 size = Vec3::scale({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}, box->size);
      Vec3 center = o.transformPoint(box->center);
      if (usable(center, size)) geometry.addBox(center, size, o.rotation());
    }
  }
  return geometry;
}

const NavMesh* Navigation::mesh() {
  if (!stale_) return mesh_.get();
  stale_ = false;
  std::string error;
  mesh_ = NavMesh::build(gatherGeometry(), settings, error);
  if (!mesh_) world_.log().error("The navigation mesh could not be built: " + error + ".");
  return mesh_.get();
}

NavPath Navigation::findPath(Vec3 from, Vec3 to) {
  const NavMesh* m = mesh();
  return m ? m->findPath(from, to) : NavPath{};
}

}  // namespace engine
