#pragma once
// A triangle mesh made by the content build (vehicle bodies, city blocks), stored in a bundle as
// "meshes/<name>.mesh". Each vertex carries its own colour and surface values, so that one mesh holds many
// differently coloured parts and draws in one call. The file is a CBOR document {"format": 1, "vertices":
// bytes, "indices": bytes} with little-endian records, compact enough for a whole city, and "closed": true
// for a mesh whose faces are all seen from the front only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  // Linear colour, multiplied with the material's main colour.
  std::array<uint8_t, 4> color{255, 255, 255, 255};
  // Smoothness and metallic (multiplied with the material's), emission, and the facade pattern: 0 none,
  // 1 office windows, 2 flat windows, 3 shop front; the pattern reads `uv` as metres along and up the wall.
  std::array<uint8_t, 4> surface{255, 255, 0, 0};
  float u = 0, v = 0;
};

struct Mesh {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 boundsMin{}, boundsMax{};
  // Every face is wound counter-clockwise seen from where it can be seen (a solid's outside, a road's top),
  // so the back faces can be skipped.
  bool closed = false;

  void computeBounds();
  size_t triangleCount() const { return indices.size() / 3; }
};

// The stored form; the same mesh always gives the same bytes.
std::string encodeMesh(const Mesh& mesh);
// nullopt, with the reason in `error`, for a document that is not a mesh of a known format or whose indices
// point past its vertices.
std::optional<Mesh> decodeMesh(const std::string& bytes, std::string& error);

}  // namespace engine
