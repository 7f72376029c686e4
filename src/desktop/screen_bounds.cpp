#include "desktop/screen_bounds.h"

#include <algorithm>
#include <cmath>

namespace desktop {

PixelRect PixelRect::joined(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect sphereOnScreen(const Mat4& viewProj, engine::Vec3 centre, float radius, int width, int height) {
  // The corners of the cube round the sphere: with all of them in front of the camera, the hull of their
  // projections holds the sphere's.
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  int behind = 0;
  for (int i = 0; i < 8; ++i) {
    engine::Vec3 p{centre.x + ((i & 1) ? radius : -radius), centre.y + ((i & 2) ? radius : -radius),
                   centre.z + ((i & 4) ? radius : -radius)};
    Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1};
    // At or behind the camera's plane a corner has no place on the picture.
    if (c.w <= 1e-4f) {
      ++behind;
      continue;
    }
    float ndc[2] = {c.x / c.w, c.y / c.w};
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], ndc[k]);
      hi[k] = std::max(hi[k], ndc[k]);
    }
  }
  // Wholly behind the camera it shows nowhere; across the camera's plane it may show anywhere.
  if (behind == 8) return {};
  if (behind > 0) return {0, 0, width, height};
  // A pixel more on every side, for the rasteriser's rounding.
  auto pixel = [](float ndc, int size, bool up) {
    float v = (std::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * static_cast<float>(size);
    return up ? std::min(size, static_cast<int>(std::ceil(v)) + 1) : std::max(0, static_cast<int>(v) - 1);
  };
  if (hi[0] < -1 || lo[0] > 1 || hi[1] < -1 || lo[1] > 1) return {};
  return {pixel(lo[0], width, false), pixel(lo[1], height, false), pixel(hi[0], width, true),
          pixel(hi[1], height, true)};
}

}  // namespace desktop
