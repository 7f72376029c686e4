#pragma once
// A navigation mesh for ground vehicles: the walkable surface of a set of solid triangles, shrunk by the
// vehicle's radius, with a path search on it. The geometry is gathered as triangles (boxes are added as their
// twelve faces); build() rasterises it into walkable polygons, findPath() plans a corridor of polygons and
// straightens it into corners.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class NavPathStatus { Complete, Partial, Invalid };

// A planned path: Complete reaches the destination (or the mesh next to it), Partial ends at the reachable
// point nearest to it, Invalid has no corners.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;
};

// World-space triangles, wound so that their front faces look out of the solid.
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle

  // A box of `size` centred at `center`, turned by `rotation`.
  void addBox(Vec3 center, Vec3 size, Quat rotation);
  void addTriangle(Vec3 a, Vec3 b, Vec3 c);
  size_t triangleCount() const { return triangles.size() / 3; }
};

// Metres and degrees. The defaults suit cars on city streets.
struct NavMeshSettings {
  float cellSize = 0.75f;
  float cellHeight = 0.2f;
  float agentRadius = 2.0f;
  float agentHeight = 2.0f;
  // Kerbs and small steps the vehicle mounts.
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 40.0f;
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // nullptr with the reason in `error` when the geometry holds no walkable surface or the build fails.
  static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        std::string& error);

  // Plans from `from` to `to`. A destination up to about the agent's radius off the mesh (beside a wall,
  // say) counts as reached at the mesh's edge; one farther off, or on a part of the mesh that cannot be
  // reached, gives a Partial path to the nearest reachable point; a start off the mesh gives Invalid.
  NavPath findPath(Vec3 from, Vec3 to) const;
  int polygonCount() const;

 private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  NavMeshSettings settings_;
};

}  // namespace engine
