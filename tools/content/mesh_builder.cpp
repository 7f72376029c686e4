/*
 * Builds one mesh at a time from quads, polygons, boxes, discs and cylinders, and hands it over
 * with `take`, which leaves the builder empty for the next. Every shape adds its own vertices with
 * one flat normal per face, so edges between faces stay hard. Beside the indices, `inside_` holds
 * one point per triangle, in the same order, that lies behind that triangle. `take` marks the mesh
 * closed only if every shape gave such a point and the triangles face away from theirs.
 */
#include "content/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
uint8_t byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Rgba rgba(float r, float g, float b, float a) {
  return {byte(r), byte(g), byte(b), byte(a)};
}

uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Rgba color, Surface s, Vec2 uv) {
  engine::MeshVertex v;
  v.position = p;
  v.normal = n;
  v.color = color;
  // The first three are fractions scaled to 0..255, but the pattern is a whole number and is only
  // clamped, so 3 stays 3.
  v.surface = {byte(s.smoothness), byte(s.metallic), byte(s.emission),
               static_cast<uint8_t>(std::clamp(s.pattern, 0, 255))};
  v.u = uv.x;
  v.v = uv.y;
  mesh_.vertices.push_back(v);
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

// Has to follow every addition of indices with the exact number of triangles, or `take` would test
// triangles against the wrong points. Without an inside point a zero is stored to keep the count,
// and `twoSided_` stops `take` from reading it.
void MeshBuilder::record(size_t triangles, const Vec3* inside) {
  if (!inside) twoSided_ = true;
  inside_.insert(inside_.end(), triangles, inside ? *inside : Vec3{});
}

void MeshBuilder::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgba color, Surface s, std::array<Vec2, 4> uv,
                          const Vec3* inside) {
  // The cross product of the diagonals still gives a normal when two neighbouring corners meet, as
  // at a cone's tip. Corners (0,0,0), (1,0,0), (1,1,0), (0,1,0) give (0,0,2), so a quad faces the
  // side from which its corners run anticlockwise.
  Vec3 n = Vec3::cross(c - a, d - b).normalized();
  if (n == Vec3{}) n = {0, 1, 0};
  uint32_t i0 = vertex(a, n, color, s, uv[0]), i1 = vertex(b, n, color, s, uv[1]);
  uint32_t i2 = vertex(c, n, color, s, uv[2]), i3 = vertex(d, n, color, s, uv[3]);
  mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
  record(2, inside);
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgba color, Surface s, std::array<Vec2, 4> uv) {
  addQuad(a, b, c, d, color, s, uv, nullptr);
}

// `outside` is a direction, not a point. Corners wound against it are reversed, so callers may
// list them either way round: the unit quad in the XY plane with `outside` (0,0,-1) gives a
// negative dot product and is added as d, c, b, a.
void MeshBuilder::face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outside, Rgba color, Surface s) {
  Vec3 inside = (a + b + c + d) * 0.25f - outside;
  if (Vec3::dot(Vec3::cross(c - a, d - b), outside) < 0)
    addQuad(d, c, b, a, color, s, {}, &inside);
  else
    addQuad(a, b, c, d, color, s, {}, &inside);
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Rgba color, Surface s) {
  Vec3 n = Vec3::cross(b - a, c - a).normalized();
  if (n == Vec3{}) n = {0, 1, 0};
  uint32_t i0 = vertex(a, n, color, s, {}), i1 = vertex(b, n, color, s, {}), i2 = vertex(c, n, color, s, {});
  mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2});
  record(1, nullptr);
}

// Cuts the loop into a fan from its first point, five points making three triangles, so the whole
// outline must be visible from that point. The normal sums the fan's cross products, which lets
// large triangles weigh more and tiny ones do no harm. Fewer than three points add nothing.
void MeshBuilder::addPolygon(const std::vector<Vec3>& loop, Rgba color, Surface s, const Vec3* inside) {
  if (loop.size() < 3) return;
  Vec3 n{};
  for (size_t i = 1; i + 1 < loop.size(); ++i) n += Vec3::cross(loop[i] - loop[0], loop[i + 1] - loop[0]);
  n = n.normalized();
  if (n == Vec3{}) n = {0, 1, 0};
  std::vector<uint32_t> ids;
  ids.reserve(loop.size());
  for (Vec3 p : loop) ids.push_back(vertex(p, n, color, s, {}));
  for (size_t i = 1; i + 1 < ids.size(); ++i)
    mesh_.indices.insert(mesh_.indices.end(), {ids[0], ids[i], ids[i + 1]});
  record(loop.size() - 2, inside);
}

void MeshBuilder::polygon(const std::vector<Vec3>& loop, Rgba color, Surface s) {
  addPolygon(loop, color, s, nullptr);
}

void MeshBuilder::box(Vec3 centre, Vec3 size, Rgba color, Surface s, engine::Quat rotation, bool skipBottom) {
  Vec3 h = size * 0.5f;
  auto at = [&](float x, float y, float z) { return centre + rotation * Vec3{x * h.x, y * h.y, z * h.z}; };
  // Walls carry their pattern coordinates in metres: along the wall, then up from the box's foot.
  auto wall = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, float width) {
    addQuad(a, b, c, d, color, s, {Vec2{0, 0}, Vec2{width, 0}, Vec2{width, size.y}, Vec2{0, size.y}},
            &centre);
  };
  wall(at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1), size.x);
  wall(at(1, -1, -1), at(-1, -1, -1), at(-1, 1, -1), at(1, 1, -1), size.x);
  wall(at(1, -1, 1), at(1, -1, -1), at(1, 1, -1), at(1, 1, 1), size.z);
  wall(at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 1), at(-1, 1, -1), size.z);
  // The top and bottom get no pattern coordinates, so their pattern is set to 0.
  Surface plain = s;
  plain.pattern = 0;
  addQuad(at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1), at(-1, 1, -1), color, plain, {}, &centre);
  // Leaving out the bottom does not stop the mesh from counting as closed, because `take` tests
  // only the triangles that are there.
  if (!skipBottom)
    addQuad(at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1), color, plain, {}, &centre);
}

void MeshBuilder::cylinderX(Vec3 centre, float radius, float length, int segments, Rgba color, Surface s,
                            bool caps) {
  float hl = length * 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * engine::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 p0{0, std::cos(a0) * radius, std::sin(a0) * radius},
        p1{0, std::cos(a1) * radius, std::sin(a1) * radius};
    // `quad` passes no inside point, and neither do the caps, so a mesh with a cylinder along X is
    // never marked closed.
    quad(centre + p0 + Vec3{-hl, 0, 0}, centre + p1 + Vec3{-hl, 0, 0}, centre + p1 + Vec3{hl, 0, 0},
         centre + p0 + Vec3{hl, 0, 0}, color, s);
  }
  if (caps) {
    discX(centre + Vec3{-hl, 0, 0}, radius, segments, color, s);
    discX(centre + Vec3{hl, 0, 0}, radius, segments, color, s);
  }
}

// Angles are in degrees, from +Z (0) towards +Y (90). A span of 360 or more makes a full disc from
// the rim alone; a smaller one makes a sector whose loop starts at the centre, so that the fan
// spreads from there. From 0 to 90 with 2 segments the loop is the centre and the points at 0, 45
// and 90.
void MeshBuilder::discX(Vec3 centre, float radius, int segments, Rgba color, Surface s, float fromAngle,
                        float toAngle) {
  std::vector<Vec3> loop;
  bool full = toAngle - fromAngle >= 360;
  if (!full) loop.push_back(centre);
  int n = full ? segments : std::max(2, segments);
  // A full disc leaves out the last point, which would fall on the first; a sector needs both ends
  // of its arc.
  for (int i = 0; i <= n - (full ? 1 : 0); ++i) {
    float a = (fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(n)) *
              engine::kDegToRad;
    loop.push_back(centre + Vec3{0, std::sin(a) * radius, std::cos(a) * radius});
  }
  polygon(loop, color, s);
}

// A negative `topRadius` means the same radius as below, and 0 makes a cone, which needs no top
// face. The bottom is left open.
void MeshBuilder::cylinderY(Vec3 base, float radius, float height, int segments, Rgba color, Surface s,
                            float topRadius) {
  float tr = topRadius < 0 ? radius : topRadius;
  Vec3 middle = base + Vec3{0, height * 0.5f, 0};
  std::vector<Vec3> top;
  // Round the other way from the angle (which turns from X towards Z), so that every face looks outward.
  for (int i = segments; i > 0; --i) {
    float a0 = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * engine::kPi * static_cast<float>(i - 1) / static_cast<float>(segments);
    Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    addQuad(base + d0 * radius, base + d1 * radius, base + d1 * tr + Vec3{0, height, 0},
            base + d0 * tr + Vec3{0, height, 0}, color, s, {}, &middle);
    top.push_back(base + d0 * tr + Vec3{0, height, 0});
  }
  if (tr > 0) addPolygon(top, color, s, &middle);
}

engine::Mesh MeshBuilder::take(std::string name) {
  engine::Mesh m = std::move(mesh_);
  mesh_ = engine::Mesh{};
  // A mesh with no triangles is not closed.
  m.closed = !twoSided_ && !m.indices.empty();
  for (size_t t = 0; m.closed && t < inside_.size(); ++t) {
    Vec3 a = m.vertices[m.indices[3 * t]].position, b = m.vertices[m.indices[3 * t + 1]].position,
         c = m.vertices[m.indices[3 * t + 2]].position;
    Vec3 n = Vec3::cross(b - a, c - a);
    // A sliver (a cone's tip) has no side to face.
    if (n.length() < 1e-8f) continue;
    // The normal must point away from the inside point. For a box around the origin, a triangle at
    // z = 1 with its normal along +Z gives a positive product; wound the other way it gives a
    // negative one, and a single such triangle settles the answer for the whole mesh.
    if (Vec3::dot(n, (a + b + c) * (1.0f / 3) - inside_[t]) <= 0) m.closed = false;
  }
  inside_.clear();
  twoSided_ = false;
  m.name = std::move(name);
  m.computeBounds();
  return m;
}

}  // namespace content
