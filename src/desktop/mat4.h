#pragma once
// Column-major 4x4 matrices for the OpenGL side, built from the engine's placements. The engine looks along
// +Z with +Y up and +X right; view() turns that into OpenGL's eye space, which looks along -Z.
#include "engine/math.h"

namespace desktop {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
  // m[column * 4 + row], as glUniformMatrix4fv reads it without transposing.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m; }

  static Mat4 identity() { return {}; }
  static Mat4 translation(engine::Vec3 t);
  static Mat4 scaling(engine::Vec3 s);
  static Mat4 rotation(engine::Quat q);
  // Translation * rotation * scale, the order an object's placement applies.
  static Mat4 trs(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
  static Mat4 view(engine::Vec3 eye, engine::Quat rotation);
  static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  friend Vec4 operator*(const Mat4& a, Vec4 v);
  // The point after the perspective divide.
  engine::Vec3 project(engine::Vec3 p) const;
};

}  // namespace desktop
