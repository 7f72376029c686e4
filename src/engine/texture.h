#pragma once
// A picture that materials sample by property ("_MainTex" liveries, a projector's glow), made by the content
// build and stored in a bundle as "textures/<name>.texture": a CBOR document {"format": 1, "width", "height",
// "pixels": bytes} with rows of 8-bit RGBA from the top down.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Texture {
  // Sides beyond this are refused: a picture that large is a damaged file, not a livery.
  static constexpr int kMaxSide = 4096;

  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// The stored form; the same texture always gives the same bytes.
std::string encodeTexture(const Texture& texture);
// nullopt, with the reason in `error`, for a document that is not a texture of a known format or whose pixels
// do not fill its size.
std::optional<Texture> decodeTexture(const std::string& bytes, std::string& error);

}  // namespace engine
