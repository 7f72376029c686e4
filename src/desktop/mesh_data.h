#pragma once
// Vertex data of the primitive meshes a MeshRenderer names. Each is one unit across and centred on its object
// (a box from -0.5 to 0.5, a plane facing +Y), so that the renderer's size and the object's scale stretch it.
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace desktop {

struct MeshData {
  struct Vertex {
    engine::Vec3 position;
    engine::Vec3 normal;
  };
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  static MeshData primitive(engine::MeshKind kind);
};

}  // namespace desktop
