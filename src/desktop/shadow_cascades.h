#pragma once
// The slices of a cascaded shadow map: the camera's view range cut into one to four pieces, near ones short,
// each covered by an orthographic box seen from the light. Pure arithmetic, so that the fit can be checked
// without a GPU.
#include <array>

#include "desktop/mat4.h"

namespace desktop {

struct CameraView {
  engine::Vec3 eye;
  engine::Quat rotation;
  float fovY = 60;
  float aspect = 16.0f / 9.0f;
  float nearPlane = 0.1f;
  float farPlane = 1000;
};

struct ShadowCascades {
  static constexpr int kMaxCascades = 4;
  int count = 0;
  // Distance along the camera's forward axis at which each slice ends; slice 0 starts at the near plane.
  std::array<float, kMaxCascades> splitFar{};
  std::array<Mat4, kMaxCascades> lightViewProj{};
  // The width of one shadow-map texel in world units, for the normal offset against shadow acne.
  std::array<float, kMaxCascades> texelSize{};
  // Each slice's bounding sphere as the view needs it, and the sphere its light box holds (padded, snapped to
  // texels): a map drawn for an earlier box serves as long as that box still holds the slice.
  std::array<engine::Vec3, kMaxCascades> sliceCentre{}, boxCentre{};
  std::array<float, kMaxCascades> sliceRadius{}, boxRadius{};

  // `lightDirection` is the way the light travels. Shadows reach no further than `maxDistance`; `count` is
  // clamped to 1..4. Slices after the first are made wider by `margin` (a fraction of their radius), so that
  // their maps can be kept while the camera moves a little.
  static ShadowCascades fit(const CameraView& view, engine::Vec3 lightDirection, int count, float maxDistance,
                            int resolution, float margin = 0);
  // Whether slice `i` of this fit lies wholly in the box slice `i` of `drawn` was drawn with.
  bool heldBy(const ShadowCascades& drawn, int i) const;
  // The eight corners of the camera's view volume between two distances along its forward axis.
  static std::array<engine::Vec3, 8> sliceCorners(const CameraView& view, float from, float to);
};

}  // namespace desktop
