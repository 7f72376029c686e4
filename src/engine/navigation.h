#pragma once
// The world's navigation: one mesh made from the solid geometry of the open scenes (the enabled, non-trigger
// colliders that no rigid body moves), built the first time a path is asked for after a scene opened or
// closed, and the path search on it.
#include <memory>
#include <string>

#include "engine/nav_mesh.h"

namespace engine {

class World;

class Navigation {
 public:
  explicit Navigation(World& world);
  ~Navigation();

  NavMeshSettings settings;

  // nullptr when the open scenes hold nothing a vehicle can drive on (one error line says why).
  const NavMesh* mesh();
  NavPath findPath(Vec3 from, Vec3 to);
  // The next query builds the mesh again; the world calls it when its scenes change.
  void invalidate();
  // The static geometry of the open scenes, as the mesh is built from it.
  NavGeometry gatherGeometry() const;

 private:
  World& world_;
  std::unique_ptr<NavMesh> mesh_;
  bool stale_ = true;
};

}  // namespace engine
