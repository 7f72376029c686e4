// Which generated meshes the renderer may draw front faces only: a solid's faces must look away from its
// inside, a flat face towards the side it is seen from, and anything seen from both sides keeps the mesh
// two-sided. Each triangle's winding is checked here against where the part really is, not against the
// normals the builder stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/city_generator.h"
#include "content/mesh_builder.h"
#include "engine/math.h"

using content::MeshBuilder;
using engine::Quat;
using engine::Vec3;

namespace {

// The triangles whose winding looks towards `inside` instead of away from it; slivers have no side.
int facingInward(const engine::Mesh& m, const std::function<Vec3(Vec3)>& inside) {
  int wrong = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
         c = m.vertices[m.indices[t + 2]].position;
    Vec3 n = Vec3::cross(b - a, c - a);
    if (n.length() < 1e-8f) continue;
    Vec3 centroid = (a + b + c) * (1.0f / 3);
    if (Vec3::dot(n, centroid - inside(centroid)) <= 0) ++wrong;
  }
  return wrong;
}

}  // namespace

TEST(MeshBuilder, SolidsAndOneSidedFacesFaceOutwardAndMakeAClosedMeshWhatIsSeenFromBothSidesDoesNot) {
  const Vec3 centre{3, 1, -2};
  auto at = [centre](Vec3) { return centre; };
  auto below = [](Vec3 p) { return p - Vec3{0, 1, 0}; };
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    std::function<Vec3(Vec3)> inside;
    bool closed;
  };
  const Case cases[] = {
      {"box",
       [&](MeshBuilder& m) {
         m.box(centre, {2, 3, 4}, {});
       },
       at, true},
      {"turned box on the ground",
       [&](MeshBuilder& m) {
         m.box(centre, {2, 3, 4}, {}, {}, Quat::euler({10, 35, 0}), true);
       },
       at, true},
      {"post", [&](MeshBuilder& m) { m.cylinderY(centre, 0.5f, 3, 7, {}); }, at, true},
      {"cone", [&](MeshBuilder& m) { m.cylinderY(centre, 1.5f, 2, 7, {}, {}, 0); }, at, true},
      {"tapered hill", [&](MeshBuilder& m) { m.cylinderY(centre, 150, 60, 9, {}, {}, 30); }, at, true},
      {"road, corners either way round",
       [](MeshBuilder& m) {
         m.face({0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 1, 0}, {});
         m.face({0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}, {0, 1, 0}, {});
       },
       below, true},
      {"lens on a wall",
       [](MeshBuilder& m) {
         m.face({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, -1}, {});
       },
       [](Vec3 p) {
         return p + Vec3{0, 0, 1};
       },
       true},
      {"sign",
       [](MeshBuilder& m) {
         m.quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {});
       },
       nullptr, false},
      {"tyre", [&](MeshBuilder& m) { m.cylinderX(centre, 0.3f, 0.2f, 12, {}); }, nullptr, false},
      {"box with a pool of light",
       [&](MeshBuilder& m) {
         m.box(centre, {1, 1, 1}, {});
         m.triangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {});
       },
       nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    engine::Mesh m = b.take(c.name);
    EXPECT_EQ(m.closed, c.closed);
    if (c.inside) {
      EXPECT_EQ(facingInward(m, c.inside), 0);
    }
    // The stored form keeps the flag.
    std::string error;
    auto back = engine::decodeMesh(engine::encodeMesh(m), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->closed, c.closed);
  }
}

TEST(MeshBuilder, EveryMeshOfACityButItsPoolsOfLampLightIsClosed) {
  for (const char* mood : {"day", "night"}) {
    content::CityParams p;
    p.scene = "Test";
    p.seed = 7;
    p.mood = mood;
    p.roadsX = {0, 30};
    p.roadsZ = {-20};
    content::City city = content::generateCity(p);
    ASSERT_GT(city.meshes.size(), 10u);
    for (const engine::Mesh& m : city.meshes) {
      EXPECT_EQ(m.closed, m.name != "Test_LampLight") << mood << ": " << m.name;
    }
  }
}
