#include "content/vehicle_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content {

namespace {

constexpr int kLiveryWidth = 128, kLiveryHeight = 64;

// A grey picture from a shade per point: u runs from the rear (0) to the front (1), v from the sills (0) up
// to the roof (1).
engine::Texture shaded(const char* name, int width, int height,
                       const std::function<float(float, float)>& shade) {
  engine::Texture t;
  t.name = name;
  t.width = width;
  t.height = height;
  t.rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(width);
      float v = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
      auto g = static_cast<uint8_t>(std::lround(std::clamp(shade(u, v), 0.0f, 1.0f) * 255.0f));
      t.rgba.insert(t.rgba.end(), {g, g, g, 255});
    }
  return t;
}

float band(float x, float from, float to) {
  return x >= from && x <= to ? 1.0f : 0.0f;
}

}  // namespace

std::vector<engine::Texture> liveryTextures() {
  return {
      shaded("LiveryPlain", 1, 1, [](float, float) { return 1.0f; }),
      // One dark stripe along the flank.
      shaded("LiveryStripe", kLiveryWidth, kLiveryHeight,
             [](float, float v) { return 1.0f - 0.82f * band(v, 0.42f, 0.56f); }),
      // A dark lower half.
      shaded("LiveryTwoTone", kLiveryWidth, kLiveryHeight,
             [](float, float v) { return v < 0.38f ? 0.32f : 1.0f; }),
      // A sweep that rises from the front wheel towards the rear.
      shaded("LiverySweep", kLiveryWidth, kLiveryHeight,
             [](float u, float v) {
               float line = v - (0.2f + 0.5f * (1.0f - u));
               return 1.0f - 0.8f * band(line, -0.08f, 0.08f);
             }),
      // Checks on the rear quarter, the rest plain.
      shaded("LiveryChecks", kLiveryWidth, kLiveryHeight,
             [](float u, float v) {
               if (u > 0.3f) return 1.0f;
               int cu = static_cast<int>(u * 40.0f), cv = static_cast<int>(v * 10.0f);
               return (cu + cv) % 2 == 0 ? 0.18f : 1.0f;
             }),
  };
}

engine::Texture neonGlowTexture() {
  return shaded("NeonGlow", 64, 64, [](float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
    return fade * fade;
  });
}

}  // namespace content
