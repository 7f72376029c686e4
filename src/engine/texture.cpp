/*
 * Turns a texture into a CBOR document and back. Decoding checks the parse, the format, the sides
 * and the pixel count in that order, and builds a Texture once all have passed. The name is not
 * stored, so a decoded texture has an empty one.
 */
#include "engine/texture.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string encodeTexture(const Texture& texture) {
  nlohmann::json doc = {{"format", 1},
                        {"width", texture.width},
                        {"height", texture.height},
                        {"pixels", nlohmann::json::binary(texture.rgba)}};
  std::vector<uint8_t> bytes = nlohmann::json::to_cbor(doc);
  return std::string(bytes.begin(), bytes.end());
}

std::optional<Texture> decodeTexture(const std::string& bytes, std::string& error) {
  // Strict parsing refuses trailing bytes; with exceptions off, damaged input gives a discarded
  // value instead of a throw.
  nlohmann::json doc = nlohmann::json::from_cbor(bytes, true, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a texture document";
    return std::nullopt;
  }
  if (!doc.contains("format") || doc["format"] != 1) {
    error = "format: missing or not a known version";
    return std::nullopt;
  }
  auto side = [&doc](const char* key) {
    // A missing or non-integer side becomes 0, which the range check below refuses.
    return doc.contains(key) && doc[key].is_number_integer() ? doc[key].get<int64_t>() : int64_t{0};
  };
  int64_t w = side("width"), h = side("height");
  if (w < 1 || h < 1 || w > Texture::kMaxSide || h > Texture::kMaxSide) {
    error = "width or height: missing or outside 1 to " + std::to_string(Texture::kMaxSide);
    return std::nullopt;
  }
  // The sides are already bounded, so the product is at most 4096 * 4096 * 4 = 67108864.
  if (!doc.contains("pixels") || !doc["pixels"].is_binary() ||
      doc["pixels"].get_binary().size() != static_cast<size_t>(w * h * 4)) {
    error = "pixels: missing or not " + std::to_string(w) + " x " + std::to_string(h) + " RGBA values";
    return std::nullopt;
  }
  Texture t;
  t.width = static_cast<int>(w);
  t.height = static_cast<int>(h);
  const auto& px = doc["pixels"].get_binary();
  t.rgba.assign(px.begin(), px.end());
  return t;
}

}  // namespace engine
