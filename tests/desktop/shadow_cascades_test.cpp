/*
 * Checks the camera matrices, then the light boxes that ShadowCascades::fit lays around successive
 * depth slices of a view. Corners from sliceCorners go through lightViewProj, and a corner is
 * inside its box when x, y and z all lie in -1..1. The later tests move the camera between two
 * fits, to see that boxes shift by whole texels and that heldBy tells when an older box still
 * covers the new slice.
 */
#include "desktop/shadow_cascades.h"

#include <gtest/gtest.h>

#include <cmath>

using desktop::CameraView;
using desktop::Mat4;
using desktop::ShadowCascades;
using engine::Quat;
using engine::Vec3;

namespace {

TEST(CameraMatrices, TheEngineLooksAlongPlusZWithPlusYUp) {
  struct Case {
    Vec3 eulerDegrees;
    Vec3 point;  // in the camera's own axes: right, up, forward
  };
  const Case cases[] = {{{0, 0, 0}, {0, 0, 10}}, {{0, 90, 0}, {0, 0, 10}}, {{30, -45, 10}, {0, 0, 10}}};
  for (const auto& c : cases) {
    Vec3 eye{3, 2, -7};
    Quat q = Quat::euler(c.eulerDegrees);
    Mat4 viewProj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 100) * Mat4::view(eye, q);
    // Takes a point in the camera's axes to the world, rotating it before adding the eye, so the
    // expected screen position is the same for every rotation in the table.
    auto ndc = [&](Vec3 local) { return viewProj.project(eye + q * local); };
    Vec3 ahead = ndc({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    // 2 to the right at depth 10 gives 0.2 / (tan 30 * 16/9), about 0.19; 2 up gives 0.2 / tan 30,
    // about 0.35.
    EXPECT_GT(ndc({2, 0, 10}).x, 0.1f) << "the camera's right is on the right of the screen";
    EXPECT_GT(ndc({0, 2, 10}).y, 0.1f) << "the camera's up is up on the screen";
    EXPECT_GT(ndc({0, 0, 50}).z, ahead.z) << "further away is deeper";
    // The top of the vertical field of view is the top edge of the picture.
    EXPECT_NEAR(ndc({0, 10 * std::tan(30 * engine::kDegToRad), 10}).y, 1, 1e-4);
  }
}

TEST(ShadowCascades, EverySliceOfTheViewFitsInsideItsCascade) {
  struct Case {
    CameraView view;
    Vec3 light;
    int count;
    float maxDistance;
  };
  CameraView street{{0, 1.5f, 0}, Quat::euler({5, 0, 0}), 60, 16.0f / 9.0f, 0.3f, 1000};
  CameraView turned{{120, 30, -40}, Quat::euler({35, 210, 0}), 45, 4.0f / 3.0f, 0.1f, 80};
  const Case cases[] = {
      {street, Vec3{-0.32f, -0.77f, 0.56f}, 1, 150},
      {street, Vec3{-0.32f, -0.77f, 0.56f}, 4, 150},
      {turned, Vec3{0, -1, 0}, 2, 150},
      {turned, Vec3{0.7f, -0.1f, 0.7f}, 3, 150},
      {street, Vec3{0, -1, 0.01f}, 9, 150},
  };
  for (const auto& c : cases) {
    ShadowCascades s = ShadowCascades::fit(c.view, c.light, c.count, c.maxDistance, 1024);
    // A request for 9 cascades has to come back as 4.
    int expectedCount = std::clamp(c.count, 1, 4);
    ASSERT_EQ(s.count, expectedCount);
    // The last slice ends at the nearer limit: 150 for street, whose far plane is at 1000, and 80
    // for turned.
    EXPECT_FLOAT_EQ(s.splitFar[static_cast<size_t>(s.count - 1)], std::min(c.view.farPlane, c.maxDistance));
    float from = c.view.nearPlane;
    for (int i = 0; i < s.count; ++i) {
      SCOPED_TRACE("cascade " + std::to_string(i) + " of " + std::to_string(s.count));
      auto idx = static_cast<size_t>(i);
      float to = s.splitFar[idx];
      EXPECT_GT(to, from);
      for (Vec3 corner : ShadowCascades::sliceCorners(c.view, from, to)) {
        Vec3 p = s.lightViewProj[idx].project(corner);
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_LE(std::fabs(p.y), 1.0f);
        EXPECT_LE(std::fabs(p.z), 1.0f);
      }
      EXPECT_GT(s.texelSize[idx], 0);
      // The next slice starts where this one ended, so the checked slices cover the depth range
      // without a gap.
      from = to;
    }
    // Near cascades are the sharp ones.
    for (int i = 1; i < s.count; ++i)
      EXPECT_LT(s.texelSize[static_cast<size_t>(i - 1)], s.texelSize[static_cast<size_t>(i)]);
  }
}

TEST(ShadowCascades, ABoxSnapsToWholeTexelsSoShadowsDoNotCrawl) {
  CameraView view{{0, 2, 0}, Quat::euler({10, 20, 0}), 60, 16.0f / 9.0f, 0.3f, 1000};
  Vec3 light{-0.3f, -0.8f, 0.5f};
  ShadowCascades a = ShadowCascades::fit(view, light, 2, 150, 1024);
  view.eye += Vec3{0.013f, 0, 0.007f};
  ShadowCascades b = ShadowCascades::fit(view, light, 2, 150, 1024);
  for (size_t i = 0; i < 2; ++i) {
    // A fixed world point moves across the map by a whole number of texels, never a fraction.
    Vec3 p{5, 0, 20};
    // Clip space is 2 wide and the map 1024 texels, so a difference of 1/512 is one texel.
    float shift = (b.lightViewProj[i].project(p).x - a.lightViewProj[i].project(p).x) * 1024 / 2;
    EXPECT_NEAR(shift, std::round(shift), 1e-2) << "cascade " << i;
    // Whole-texel steps line up only while both fits use the same texel size.
    EXPECT_FLOAT_EQ(a.texelSize[i], b.texelSize[i]);
  }
}

TEST(ShadowCascades, AKeptBoxIsTrustedOnlyWhileItHoldsTheMovedView) {
  CameraView view{{0, 1.5f, 0}, Quat::euler({5, 0, 0}), 60, 16.0f / 9.0f, 0.3f, 1000};
  Vec3 light{-0.32f, -0.77f, 0.56f};
  ShadowCascades drawn = ShadowCascades::fit(view, light, 4, 70, 1024, 0.06f);
  int held = 0, dropped = 0;
  // The camera drives on and turns a little each step; once the box no longer holds a slice, it is dropped.
  for (int step = 1; step <= 40; ++step) {
    CameraView moved = view;
    // By step 40 the camera has gone 2 sideways and 8 forward and turned by 16 degrees.
    moved.eye += Vec3{0.05f * static_cast<float>(step), 0, 0.2f * static_cast<float>(step)};
    moved.rotation = Quat::euler({5, 0.4f * static_cast<float>(step), 0});
    ShadowCascades now = ShadowCascades::fit(moved, light, 4, 70, 1024, 0.06f);
    float from = moved.nearPlane;
    for (int i = 0; i < now.count; ++i) {
      auto idx = static_cast<size_t>(i);
      // heldBy is checked in one direction: a true answer must be borne out by the corners, while
      // a false one is just counted.
      if (now.heldBy(drawn, i)) {
        ++held;
        for (Vec3 corner : ShadowCascades::sliceCorners(moved, from, now.splitFar[idx])) {
          // The old matrix meets the new corners here, because a kept shadow map still belongs to
          // the box it was drawn with.
          Vec3 p = drawn.lightViewProj[idx].project(corner);
          EXPECT_LE(std::fabs(p.x), 1.0f) << "step " << step << ", cascade " << i;
          EXPECT_LE(std::fabs(p.y), 1.0f) << "step " << step << ", cascade " << i;
          EXPECT_LE(std::fabs(p.z), 1.0f) << "step " << step << ", cascade " << i;
        }
      } else {
        ++dropped;
      }
      from = now.splitFar[idx];
    }
  }
  // Both counts must be above zero, or a heldBy that gives one constant answer would pass.
  EXPECT_GT(held, 0);
  EXPECT_GT(dropped, 0);
  // The nearest slice gets no room: it is drawn every frame anyway and stays as sharp as before.
  ShadowCascades tight = ShadowCascades::fit(view, light, 4, 70, 1024);
  EXPECT_FLOAT_EQ(drawn.texelSize[0], tight.texelSize[0]);
  // Spare room spreads the same 1024 texels over a wider box, so the far cascade's texels grow.
  EXPECT_GT(drawn.texelSize[3], tight.texelSize[3]);
}

}  // namespace
