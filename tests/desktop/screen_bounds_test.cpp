/*
 * Projects spheres placed around a fixed camera and checks the pixel rectangle that sphereOnScreen
 * returns for them. A sphere that fills part of the view needs a small rectangle that still
 * contains its projected edge points, one out of view needs an empty rectangle, and one around the
 * eye needs the whole picture.
 */
#include "desktop/screen_bounds.h"

#include <gtest/gtest.h>

using desktop::Mat4;
using desktop::PixelRect;
using desktop::sphereOnScreen;
using engine::Quat;
using engine::Vec3;

namespace {

// A 1280x720 picture from the origin looking along +Z.
const Mat4 kViewProj = Mat4::perspective(60, 1280.0f / 720.0f, 0.1f, 1000) * Mat4::view({0, 0, 0}, Quat{});

// Maps p from the -1..1 range to pixels with y growing upwards, so r.y0 is the lower edge; (0, 0)
// becomes (640, 360). A point on the rectangle's edge counts as held.
bool holds(const PixelRect& r, Vec3 p) {
  Vec3 ndc = kViewProj.project(p);
  float x = (ndc.x + 1) / 2 * 1280, y = (ndc.y + 1) / 2 * 720;
  return x >= static_cast<float>(r.x0) && x <= static_cast<float>(r.x1) && y >= static_cast<float>(r.y0) &&
         y <= static_cast<float>(r.y1);
}

TEST(SphereOnScreen, HoldsWhatTheSphereCoversAndNothingWhenItCannotShow) {
  struct Case {
    const char* name;
    Vec3 centre;
    float radius;
    enum { Part, Whole, None } expect;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 20}, 4, Case::Part},
      {"ahead to the right and low", {9, -3, 30}, 2, Case::Part},
      {"behind the camera", {0, 0, -20}, 4, Case::None},
      {"beside the picture", {60, 0, 10}, 4, Case::None},
      {"round the camera", {0, 0, 1}, 4, Case::Whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelRect r = sphereOnScreen(kViewProj, c.centre, c.radius, 1280, 720);
    switch (c.expect) {
      case Case::None:
        EXPECT_TRUE(r.empty());
        break;
      case Case::Whole:
        EXPECT_EQ(r.x0, 0);
        EXPECT_EQ(r.y0, 0);
        EXPECT_EQ(r.x1, 1280);
        EXPECT_EQ(r.y1, 720);
        break;
      case Case::Part: {
        EXPECT_FALSE(r.empty());
        // A quarter of the picture is 230400 pixels; the sphere ahead, about 250 pixels across,
        // needs fewer than 70000.
        EXPECT_LT((r.x1 - r.x0) * (r.y1 - r.y0), 1280 * 720 / 4) << "far more than the sphere";
        // Points on the sphere's outline as the camera sees it, and its centre.
        EXPECT_TRUE(holds(r, c.centre));
        for (Vec3 d : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{0.7f, 0.7f, 0}})
          EXPECT_TRUE(holds(r, c.centre + d * c.radius)) << d.x << " " << d.y;
        break;
      }
    }
  }
}

}  // namespace
