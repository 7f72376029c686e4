#include "desktop/shadow_cascades.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using engine::Quat;
using engine::Vec3;

namespace {
// Blend of logarithmic and even splits: log alone starves the far slices, even alone the near ones.
constexpr float kLogWeight = 0.7f;
// How far behind a slice (towards the light) casters are still caught: tall buildings outside the view.
constexpr float kCasterReach = 100.0f;
}  // namespace

std::array<Vec3, 8> ShadowCascades::sliceCorners(const CameraView& view, float from, float to) {
  Vec3 forward = view.rotation * Vec3{0, 0, 1};
  Vec3 right = view.rotation * Vec3{1, 0, 0};
  Vec3 up = view.rotation * Vec3{0, 1, 0};
  float t = std::tan(view.fovY * engine::kDegToRad * 0.5f);
  std::array<Vec3, 8> out;
  int i = 0;
  for (float d : {from, to}) {
    float h = d * t, w = h * view.aspect;
    for (float sy : {-1.0f, 1.0f})
      for (float sx : {-1.0f, 1.0f})
        out[static_cast<size_t>(i++)] = view.eye + forward * d + right * (sx * w) + up * (sy * h);
  }
  return out;
}

ShadowCascades ShadowCascades::fit(const CameraView& view, Vec3 lightDirection, int count, float maxDistance,
                                   int resolution, float margin) {
  ShadowCascades c;
  c.count = std::clamp(count, 1, kMaxCascades);
  float nearD = std::max(view.nearPlane, 0.01f);
  float farD = std::max(std::min(view.farPlane, maxDistance), nearD * 1.01f);
  Vec3 dir = lightDirection.normalized();
  if (dir.length() < 0.5f) dir = {0, -1, 0};
  Quat lightRotation = Quat::lookRotation(dir);
  Vec3 lightRight = lightRotation * Vec3{1, 0, 0};
  Vec3 lightUp = lightRotation * Vec3{0, 1, 0};
  float res = static_cast<float>(std::max(resolution, 1));

  float from = nearD;
  for (int i = 0; i < c.count; ++i) {
    float f = static_cast<float>(i + 1) / static_cast<float>(c.count);
    float logSplit = nearD * std::pow(farD / nearD, f);
    float evenSplit = nearD + (farD - nearD) * f;
    float to = i + 1 == c.count ? farD : kLogWeight * logSplit + (1 - kLogWeight) * evenSplit;

    // A bounding sphere rather than a tight box: its size does not change as the camera turns, so the
    // shadow's texels do not crawl.
    auto corners = sliceCorners(view, from, to);
    Vec3 centre{};
    for (Vec3 p : corners) centre += p;
    centre = centre / 8.0f;
    float radius = 0;
    for (Vec3 p : corners) radius = std::max(radius, Vec3::distance(p, centre));
    auto idx = static_cast<size_t>(i);
    c.sliceCentre[idx] = centre;
    c.sliceRadius[idx] = radius;
    if (i > 0) radius *= 1 + std::max(margin, 0.0f);
    radius = std::ceil(radius * 16.0f) / 16.0f;
    float texel = 2 * radius / res;
    // Snapping to whole texels moves the box by less than one texel; the radius grows by one to keep the
    // slice.
    radius += texel;
    texel = 2 * radius / res;
    float cx = Vec3::dot(centre, lightRight), cy = Vec3::dot(centre, lightUp);
    centre +=
        lightRight * (std::round(cx / texel) * texel - cx) + lightUp * (std::round(cy / texel) * texel - cy);

    Vec3 eye = centre - dir * (radius + kCasterReach);
    Mat4 lightView = Mat4::view(eye, lightRotation);
    Mat4 proj = Mat4::ortho(-radius, radius, -radius, radius, 0, 2 * radius + kCasterReach);
    c.lightViewProj[idx] = proj * lightView;
    c.splitFar[idx] = to;
    c.texelSize[idx] = texel;
    c.boxCentre[idx] = centre;
    c.boxRadius[idx] = radius;
    from = to;
  }
  return c;
}

bool ShadowCascades::heldBy(const ShadowCascades& drawn, int i) const {
  if (i < 0 || i >= count || i >= drawn.count) return false;
  auto idx = static_cast<size_t>(i);
  // The box is a cube round its sphere, so the sphere holding the slice's sphere is enough.
  return Vec3::distance(sliceCentre[idx], drawn.boxCentre[idx]) + sliceRadius[idx] <= drawn.boxRadius[idx];
}

}  // namespace desktop
