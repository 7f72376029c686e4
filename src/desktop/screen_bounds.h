#pragma once
// The part of a picture that a sphere in the world can cover, for limiting a costly pass to it with a
// scissor.
#include "desktop/mat4.h"

namespace desktop {

// Pixels [x0, x1) x [y0, y1), y up as OpenGL counts them; empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  // The smallest rectangle holding both.
  PixelRect joined(const PixelRect& o) const;
};

// A rectangle of a `width` x `height` picture drawn through `viewProj` that holds every pixel the sphere can
// touch: the whole picture when the sphere reaches the camera's plane, empty when it is all off screen.
PixelRect sphereOnScreen(const Mat4& viewProj, engine::Vec3 centre, float radius, int width, int height);

}  // namespace desktop
