#pragma once
// Vertex data of the meshes a MeshRenderer names. Each primitive is one unit across and centred on its object
// (a box from -0.5 to 0.5, a plane facing +Y), so that the renderer's size and the object's scale stretch it;
// a generated mesh keeps its own measures.
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/render.h"

namespace desktop {

struct MeshData {
  using Vertex = engine::MeshVertex;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  engine::Vec3 boundsMin{-0.5f, -0.5f, -0.5f}, boundsMax{0.5f, 0.5f, 0.5f};
  // A closed surface wound counter-clockwise seen from outside (its normals' side), whose back faces are
  // never seen. A generated mesh says so itself: one with faces seen from both sides (a vehicle's wing, a
  // sign) is not.
  bool closed = false;

  static MeshData primitive(engine::MeshKind kind);
  static MeshData from(const engine::Mesh& mesh);
};

}  // namespace desktop
