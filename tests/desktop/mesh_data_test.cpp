/*
 * Checks the geometry of the built-in meshes without drawing them. Each test builds primitives
 * with MeshData::primitive() and measures the vertex and index lists: size and normals, then
 * winding, then which way the wheel lies. The kinds are listed in tables, so a new primitive needs
 * a row in the first two tests to be covered.
 */
#include "desktop/mesh_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using desktop::MeshData;
using engine::MeshKind;
using engine::Vec3;

namespace {

TEST(MeshData, PrimitivesAreOneUnitAcrossWithUnitNormals) {
  struct Case {
    MeshKind kind;
    // The plane's y is 0: it lies flat at the height of the origin.
    Vec3 extent;  // half size along x, y, z
    const char* name;
  };
  const Case cases[] = {
      {MeshKind::Box, {0.5f, 0.5f, 0.5f}, "box"},       {MeshKind::Cylinder, {0.5f, 0.5f, 0.5f}, "cylinder"},
      {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, "sphere"}, {MeshKind::Plane, {0.5f, 0, 0.5f}, "plane"},
      {MeshKind::Wheel, {0.5f, 0.5f, 0.5f}, "wheel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData m = MeshData::primitive(c.kind);
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex sets both corners of the bounding box.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : m.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
      EXPECT_NEAR(v.normal.length(), 1, 1e-4);
    }
    EXPECT_NEAR(hi.x, c.extent.x, 1e-4);
    EXPECT_NEAR(hi.y, c.extent.y, 1e-4);
    EXPECT_NEAR(hi.z, c.extent.z, 1e-4);
    EXPECT_NEAR(lo.x, -c.extent.x, 1e-4);
    EXPECT_NEAR(lo.y, -c.extent.y, 1e-4);
    EXPECT_NEAR(lo.z, -c.extent.z, 1e-4);
    // An index equal to the vertex count would already read past the end.
    for (uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
  }
}

TEST(MeshData, ClosedPrimitivesFaceOutwardSoTheirBackFacesCanBeSkipped) {
  // Each primitive is convex round its centre, so every face seen from outside turns counter-clockwise: its
  // winding's normal points away from the centre. The plane is open and drawn from both sides.
  struct Case {
    MeshKind kind;
    bool closed;
    const char* name;
  };
  const Case cases[] = {{MeshKind::Box, true, "box"},
                        {MeshKind::Cylinder, true, "cylinder"},
                        {MeshKind::Sphere, true, "sphere"},
                        {MeshKind::Wheel, true, "wheel"},
                        {MeshKind::Plane, false, "plane"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData m = MeshData::primitive(c.kind);
    EXPECT_EQ(m.closed, c.closed);
    // An open mesh has no outside to face, so only its flag is checked.
    if (!c.closed) continue;
    int inward = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
           d = m.vertices[m.indices[t + 2]].position;
      // The cross product of two edges points to the side from which the corners turn
      // counter-clockwise. For (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5) it is (1, 0,
      // 0); the triangle's middle has x = 0.5, so the dot product below is 0.5 and the face looks
      // outward.
      Vec3 facing = Vec3::cross(b - a, d - a);
      if (facing.length() < 1e-7f) continue;  // the sphere's poles
      if (Vec3::dot(facing, (a + b + d) * (1.0f / 3.0f)) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshData, AWheelIsACylinderOnItsSide) {
  // Its flat faces look along the axle, the object's X axis; a standing cylinder's look up and down.
  auto flatNormals = [](const MeshData& m, Vec3 axis) {
    // The absolute value counts both end faces, and 0.999 lets a normal lean by about 2.5 degrees.
    return std::count_if(m.vertices.begin(), m.vertices.end(),
                         [&](const auto& v) { return std::fabs(Vec3::dot(v.normal, axis)) > 0.999f; });
  };
  MeshData wheel = MeshData::primitive(MeshKind::Wheel);
  MeshData cylinder = MeshData::primitive(MeshKind::Cylinder);
  EXPECT_GT(flatNormals(wheel, {1, 0, 0}), 60);
  // Turning the cylinder on its side swaps the two axes, so the counts along X and Y must swap
  // exactly.
  EXPECT_EQ(flatNormals(wheel, {0, 1, 0}), flatNormals(cylinder, {1, 0, 0}));
  EXPECT_EQ(flatNormals(wheel, {1, 0, 0}), flatNormals(cylinder, {0, 1, 0}));
}

}  // namespace
