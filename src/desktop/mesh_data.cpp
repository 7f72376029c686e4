/*
 * Builds the unit primitives and copies generated meshes into MeshData. MeshData::primitive picks
 * a builder, which lays down vertices with their normals and indexes them in whatever order is
 * convenient. closedShape then settles the winding from the normals and sets the closed flag; the
 * plane skips that pass and stays open. MeshData::from takes everything over from the engine's
 * mesh, the closed flag included.
 */
#include "desktop/mesh_data.h"

#include <cmath>
#include <utility>

namespace desktop {

using engine::Vec3;

namespace {

constexpr int kRoundSegments = 32;

// Corners go round the quad in order; it is cut along a-c into (a, b, c) and (a, c, d). `base` is
// read before the vertices are added, so quads can be appended one after another.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // One face per axis direction, each with its own vertices so that the normals stay flat.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n{}, u{}, v{};
      (&n.x)[axis] = sign;
      (&u.x)[(axis + 1) % 3] = 1;
      (&v.x)[(axis + 2) % 3] = 1;
      // For axis 0 and sign 1 the corners are (0.5, ±0.5, ±0.5). u and v do not flip with the
      // sign, so the faces on the negative side come out wound the wrong way round until
      // closedShape turns them.
      Vec3 c = n * h;
      addQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
    }
  }
  return m;
}

MeshData plane() {
  MeshData m;
  addQuad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  return m;
}

MeshData cylinder() {
  MeshData m;
  const float r = 0.5f, h = 0.5f;
  // Runs to 32 inclusive: the last pair repeats the first one's place, giving 66 wall vertices and
  // no index that has to wrap round.
  for (int i = 0; i <= kRoundSegments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / kRoundSegments;
    Vec3 n{std::cos(a), 0, std::sin(a)};
    m.vertices.push_back({{n.x * r, -h, n.z * r}, n});
    m.vertices.push_back({{n.x * r, h, n.z * r}, n});
  }
  for (uint32_t i = 0; i < kRoundSegments; ++i) {
    // Even vertices are at the bottom, odd ones at the top. The last segment has b = 62 and uses
    // 62 to 65.
    uint32_t b = 2 * i;
    for (uint32_t k : {b, b + 1, b + 3, b, b + 3, b + 2}) m.indices.push_back(k);
  }
  // The caps need their own rim vertices because their normals differ from the wall's. `centre` is
  // 66 for the bottom and 100 for the top.
  for (float y : {-h, h}) {
    Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n});
    for (int i = 0; i <= kRoundSegments; ++i) {
      float a = 2 * engine::kPi * static_cast<float>(i) / kRoundSegments;
      m.vertices.push_back({{std::cos(a) * r, y, std::sin(a) * r}, n});
    }
    for (uint32_t i = 0; i < kRoundSegments; ++i)
      for (uint32_t k : {centre, centre + 1 + i, centre + 2 + i}) m.indices.push_back(k);
  }
  return m;
}

MeshData sphere() {
  MeshData m;
  const int stacks = kRoundSegments / 2;
  for (int s = 0; s <= stacks; ++s) {
    float polar = engine::kPi * static_cast<float>(s) / stacks;
    for (int i = 0; i <= kRoundSegments; ++i) {
      float a = 2 * engine::kPi * static_cast<float>(i) / kRoundSegments;
      Vec3 n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
      m.vertices.push_back({n * 0.5f, n});
    }
  }
  const auto row = static_cast<uint32_t>(kRoundSegments + 1);
  for (uint32_t s = 0; s < static_cast<uint32_t>(stacks); ++s) {
    for (uint32_t i = 0; i < kRoundSegments; ++i) {
      // `b` lies one row below `a`: s = 1, i = 2 gives 35 and 68. At the poles a row shrinks to a
      // point, so one triangle of each pair there has practically no area.
      uint32_t a = s * row + i, b = a + row;
      for (uint32_t k : {a, b, b + 1, a, b + 1, a + 1}) m.indices.push_back(k);
    }
  }
  return m;
}

MeshData wheel() {
  // A wheel is a cylinder lying on its side: its axle runs along the object's X axis.
  MeshData m = cylinder();
  // Positions and normals are swapped alike, so that they still agree.
  for (auto& v : m.vertices) {
    std::swap(v.position.x, v.position.y);
    std::swap(v.normal.x, v.normal.y);
  }
  return m;
}

// Turns every triangle to face the way its vertices' normals point, which for a closed shape is outward; the
// shapes above are built for their normals, not their winding (the wheel's swap of axes mirrors it, too).
MeshData closedShape(MeshData m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const auto& a = m.vertices[m.indices[t]];
    const auto& b = m.vertices[m.indices[t + 1]];
    const auto& c = m.vertices[m.indices[t + 2]];
    Vec3 facing = Vec3::cross(b.position - a.position, c.position - a.position);
    // `facing` points to the side from which the triangle runs counter-clockwise. If it opposes
    // the summed normals, swapping two indices reverses it; vertices stay untouched.
    if (Vec3::dot(facing, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
  m.closed = true;
  return m;
}

}  // namespace

MeshData MeshData::primitive(engine::MeshKind kind) {
  switch (kind) {
    case engine::MeshKind::Box:
      return closedShape(box());
    case engine::MeshKind::Plane:
      return plane();
    case engine::MeshKind::Cylinder:
      return closedShape(cylinder());
    case engine::MeshKind::Sphere:
      return closedShape(sphere());
    case engine::MeshKind::Wheel:
      return closedShape(wheel());
    // Has no primitive shape, so it gets the box below.
    case engine::MeshKind::Generated:
      break;
  }
  return closedShape(box());
}

// The winding is taken as it is, so a mesh marked closed must already be wound counter-clockwise.
MeshData MeshData::from(const engine::Mesh& mesh) {
  MeshData m;
  m.vertices = mesh.vertices;
  m.indices = mesh.indices;
  m.boundsMin = mesh.boundsMin;
  m.boundsMax = mesh.boundsMax;
  m.closed = mesh.closed;
  return m;
}

}  // namespace desktop
