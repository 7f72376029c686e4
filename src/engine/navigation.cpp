#include "engine/navigation.h"

#include "engine/physics.h"
#include "engine/world.h"

namespace engine {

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
      geometry.addBox(o.transformPoint(box->center), Vec3::scale(o.lossyScale(), box->size), o.rotation());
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
