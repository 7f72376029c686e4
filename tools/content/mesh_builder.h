#pragma once
// Collects triangles for a generated mesh: boxes, quads, polygons and round parts, each face with its own
// colour and surface values, so that the content build can make vehicle bodies and whole city blocks as
// single meshes. Faces are flat-shaded; the renderer lights both sides of a face.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/mesh.h"

namespace content {

using Rgba = std::array<uint8_t, 4>;

// Linear 0..1 channels to the stored bytes.
Rgba rgba(float r, float g, float b, float a = 1);

struct Surface {
  float smoothness = 1, metallic = 1, emission = 0;
  // The facade pattern of engine::MeshVertex.
  int pattern = 0;
};

class MeshBuilder {
 public:
  // One flat face a-b-c-d (any winding); `uv` gives the four corners' pattern coordinates.
  void quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, Rgba color, Surface s = {},
            std::array<engine::Vec2, 4> uv = {});
  void triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, Rgba color, Surface s = {});
  // A convex polygon as a fan from its first point.
  void polygon(const std::vector<engine::Vec3>& loop, Rgba color, Surface s = {});
  // A box turned by `rotation` about its centre; `skipBottom` leaves out the face nobody sees on the ground.
  void box(engine::Vec3 centre, engine::Vec3 size, Rgba color, Surface s = {},
           engine::Quat rotation = engine::Quat::identity(), bool skipBottom = false);
  // A round bar along the X axis (a wheel's tyre, a rim) or standing along Y (a trunk, a post).
  void cylinderX(engine::Vec3 centre, float radius, float length, int segments, Rgba color, Surface s = {},
                 bool caps = true);
  void cylinderY(engine::Vec3 base, float radius, float height, int segments, Rgba color, Surface s = {},
                 float topRadius = -1);
  // A flat disc facing along X at `centre`.
  void discX(engine::Vec3 centre, float radius, int segments, Rgba color, Surface s = {}, float fromAngle = 0,
             float toAngle = 360);

  size_t triangleCount() const { return mesh_.indices.size() / 3; }
  bool empty() const { return mesh_.indices.empty(); }
  // The finished mesh with its bounds; the builder is empty afterwards.
  engine::Mesh take(std::string name);

 private:
  uint32_t vertex(engine::Vec3 p, engine::Vec3 n, Rgba color, Surface s, engine::Vec2 uv);
  engine::Mesh mesh_;
};

}  // namespace content
