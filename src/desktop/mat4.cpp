/*
 * Builds the matrices that place, view and project the world, for column vectors: translation sits
 * in column 3 and a product applies its right-hand factor first. The builders fill in only the
 * entries that differ, relying on a default Mat4 being the identity.
 */
#include "desktop/mat4.h"

#include <cmath>

namespace desktop {

using engine::Quat;
using engine::Vec3;

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::rotation(Quat q) {
  // The columns of a rotation matrix are the rotated unit axes.
  Vec3 c[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
  Mat4 r;
  for (int col = 0; col < 3; ++col) {
    r.at(0, col) = c[col].x;
    r.at(1, col) = c[col].y;
    r.at(2, col) = c[col].z;
  }
  return r;
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
  // Scale, then rotate, then move: with no rotation, scale 2 and position 5 take x = 1 to 7.
  return translation(position) * Mat4::rotation(rotation) * scaling(scale);
}

// Inverse of the camera's placement. The engine looks along +z and GL along -z, hence the negated
// third row: from an eye at (0, 0, -10) without rotation, the origin lands at z = -10.
Mat4 Mat4::view(Vec3 eye, Quat rotation) {
  Vec3 right = rotation * Vec3{1, 0, 0};
  Vec3 up = rotation * Vec3{0, 1, 0};
  Vec3 back = -(rotation * Vec3{0, 0, 1});
  Mat4 r;
  const Vec3 rows[3] = {right, up, back};
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) = rows[row].x;
    r.at(row, 1) = rows[row].y;
    r.at(row, 2) = rows[row].z;
    r.at(row, 3) = -Vec3::dot(rows[row], eye);
  }
  return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovYDegrees * engine::kDegToRad * 0.5f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // Maps near to -1 and far to 1 after the divide by w = -z. For planes 1 and 3 the entries are -2
  // and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
  r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  r.at(3, 2) = -1;
  r.at(3, 3) = 0;
  return r;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Mat4 r;
  r.at(0, 0) = 2 / (right - left);
  r.at(1, 1) = 2 / (top - bottom);
  r.at(2, 2) = -2 / (farPlane - nearPlane);
  // Shifts the middle to 0: for 0 to 800, x = 800 gives 2 - 1 = 1.
  r.at(0, 3) = -(right + left) / (right - left);
  r.at(1, 3) = -(top + bottom) / (top - bottom);
  r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
      r.at(row, col) = s;
    }
  }
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  float in[4] = {v.x, v.y, v.z, v.w}, out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = 0;
    for (int k = 0; k < 4; ++k) out[row] += a.at(row, k) * in[k];
  }
  return {out[0], out[1], out[2], out[3]};
}

Vec3 Mat4::project(Vec3 p) const {
  Vec4 c = *this * Vec4{p.x, p.y, p.z, 1};
  // Avoids dividing by zero for points in the camera's own plane; they come out very far away
  // instead.
  float w = std::fabs(c.w) > 1e-12f ? c.w : 1e-12f;
  return {c.x / w, c.y / w, c.z / w};
}

}  // namespace desktop
