#pragma once
// Collects triangles for a generated mesh: boxes, quads, polygons and round parts, each face with its own
// colour and surface values, so that the content build can make vehicle bodies and whole city blocks as
// single meshes. Faces are flat-shaded; the renderer lights both sides of a face. A mesh made only of solids
// and one-sided faces comes out closed: every face is wound to face outward, so its back is never seen and
// the renderer skips it.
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
  // One flat face a-b-c-d (any winding), seen from both sides; `uv` gives the four corners' pattern
  // coordinates.
  void quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, Rgba color, Surface s = {},
            std::array<engine::Vec2, 4> uv = {});
  void triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, Rgba color, Surface s = {});
  // A flat face a-b-c-d seen only from the side `outside` points to (a road from above, a lamp's lens from
  // the street), wound to face that way whatever the order of its corners.
  void face(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 outside, Rgba color,
            Surface s = {});
  // A convex polygon as a fan from its first point.
  void polygon(const std::vector<engine::Vec3>& loop, Rgba color, Surface s = {});
  // A box turned by `rotation` about its centre; `skipBottom` leaves out the face nobody sees on the ground.
  void box(engine::Vec3 centre, engine::Vec3 size, Rgba color, Surface s = {},
           engine::Quat rotation = engine::Quat::identity(), bool skipBottom = false);
  // A round bar along the X axis (a wheel's tyre, a rim), seen from both sides, or a solid standing along Y
  // (a trunk, a post, a cone when `topRadius` is 0) on an open base.
  void cylinderX(engine::Vec3 centre, float radius, float length, int segments, Rgba color, Surface s = {},
                 bool caps = true);
  void cylinderY(engine::Vec3 base, float radius, float height, int segments, Rgba color, Surface s = {},
                 float topRadius = -1);
  // A flat disc facing along X at `centre`.
  void discX(engine::Vec3 centre, float radius, int segments, Rgba color, Surface s = {}, float fromAngle = 0,
             float toAngle = 360);

  size_t triangleCount() const { return mesh_.indices.size() / 3; }
  bool empty() const { return mesh_.indices.empty(); }
  // The finished mesh with its bounds, closed when every face was one-sided and faces away from the inside
  // of its part; the builder is empty afterwards.
  engine::Mesh take(std::string name);

 private:
  uint32_t vertex(engine::Vec3 p, engine::Vec3 n, Rgba color, Surface s, engine::Vec2 uv);
  // A face wound a-b-c-d as given, its normal from that winding; one-sided when `inside` is given: the point
  // its front must face away from (a solid's centre), which take() checks triangle by triangle.
  void addQuad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, Rgba color, Surface s,
               std::array<engine::Vec2, 4> uv, const engine::Vec3* inside);
  void addPolygon(const std::vector<engine::Vec3>& loop, Rgba color, Surface s, const engine::Vec3* inside);
  void record(size_t triangles, const engine::Vec3* inside);
  engine::Mesh mesh_;
  // Per triangle: the point it faces away from; twoSided_ once any face is seen from both sides.
  std::vector<engine::Vec3> inside_;
  bool twoSided_ = false;
};

}  // namespace content
