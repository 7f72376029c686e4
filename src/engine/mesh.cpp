/*
 * Turns a mesh into CBOR bytes and back. Encoding packs vertices and indices into two byte blocks,
 * written byte by byte so that the machine's own byte order does not matter. Decoding checks the
 * document's shape before reading the blocks, then checks each index and recomputes the bounds.
 * The name and bounds are not stored, so a decoded mesh has an empty name until the caller sets
 * it.
 */
#include "engine/mesh.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// 40 bytes: position at 0, normal at 12, colour at 24, surface at 28, u at 32 and v at 36.
// encodeMesh writes in this order and decodeMesh reads by these offsets, so all three change
// together.
constexpr size_t kVertexBytes = 3 * 4 + 3 * 4 + 4 + 4 + 2 * 4;

// Writes the float's bit pattern, lowest byte first: 1.0 is 0x3F800000 and becomes 00 00 80 3F.
void putFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Each byte is widened before its shift; as a plain int, a top byte of 128 or more would be
// shifted into the sign bit.
uint32_t getU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

float getFloat(const uint8_t* p) {
  uint32_t bits = getU32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

void Mesh::computeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = {};
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  boundsMin = boundsMax = vertices.front().position;
  for (auto& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                 std::min(boundsMin.z, v.position.z)};
    boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                 std::max(boundsMax.z, v.position.z)};
  }
}

std::string encodeMesh(const Mesh& mesh) {
  std::vector<uint8_t> vertices, indices;
  vertices.reserve(mesh.vertices.size() * kVertexBytes);
  for (auto& v : mesh.vertices) {
    for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z})
      putFloat(vertices, f);
    vertices.insert(vertices.end(), v.color.begin(), v.color.end());
    vertices.insert(vertices.end(), v.surface.begin(), v.surface.end());
    putFloat(vertices, v.u);
    putFloat(vertices, v.v);
  }
  indices.reserve(mesh.indices.size() * 4);
  for (uint32_t i : mesh.indices) putU32(indices, i);
  nlohmann::json doc = {{"format", 1},
                        {"vertices", nlohmann::json::binary(std::move(vertices))},
                        {"indices", nlohmann::json::binary(std::move(indices))}};
  // Only when set, so that a two-sided mesh keeps the bytes it had before meshes could be closed.
  if (mesh.closed) doc["closed"] = true;
  // nlohmann::json keeps object keys sorted by name, so adding "closed" last does not affect the
  // order of the bytes.
  std::vector<uint8_t> bytes = nlohmann::json::to_cbor(doc);
  return std::string(bytes.begin(), bytes.end());
}

std::optional<Mesh> decodeMesh(const std::string& bytes, std::string& error) {
  // The flags ask for the whole input to be consumed and for a discarded value instead of an
  // exception, so bad bytes end in the error below.
  nlohmann::json doc = nlohmann::json::from_cbor(bytes, true, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a mesh document";
    return std::nullopt;
  }
  if (!doc.contains("format") || doc["format"] != 1) {
    error = "format: missing or not a known version";
    return std::nullopt;
  }
  if (!doc.contains("vertices") || !doc["vertices"].is_binary() || !doc.contains("indices") ||
      !doc["indices"].is_binary()) {
    error = "vertices or indices: missing";
    return std::nullopt;
  }
  const auto& vb = doc["vertices"].get_binary();
  const auto& ib = doc["indices"].get_binary();
  // An index record is a triangle of three 4-byte indices, hence 12. Two empty blocks pass and
  // give an empty mesh.
  if (vb.size() % kVertexBytes != 0 || ib.size() % 12 != 0) {
    error = "vertices or indices: not whole records";
    return std::nullopt;
  }
  // Checked first because value() below throws when the key holds something other than a boolean.
  if (doc.contains("closed") && !doc["closed"].is_boolean()) {
    error = "closed: not true or false";
    return std::nullopt;
  }
  Mesh mesh;
  mesh.closed = doc.value("closed", false);
  mesh.vertices.resize(vb.size() / kVertexBytes);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const uint8_t* p = vb.data() + i * kVertexBytes;
    MeshVertex& v = mesh.vertices[i];
    v.position = {getFloat(p), getFloat(p + 4), getFloat(p + 8)};
    v.normal = {getFloat(p + 12), getFloat(p + 16), getFloat(p + 20)};
    std::memcpy(v.color.data(), p + 24, 4);
    std::memcpy(v.surface.data(), p + 28, 4);
    v.u = getFloat(p + 32);
    v.v = getFloat(p + 36);
  }
  mesh.indices.resize(ib.size() / 4);
  for (size_t i = 0; i < mesh.indices.size(); ++i) {
    mesh.indices[i] = getU32(ib.data() + i * 4);
    // With 3 vertices, indices 0 to 2 pass and 3 is refused, so users of the mesh can index its
    // vertices without checking again.
    if (mesh.indices[i] >= mesh.vertices.size()) {
      error = "indices: " + std::to_string(mesh.indices[i]) + " points past the " +
              std::to_string(mesh.vertices.size()) + " vertices";
      return std::nullopt;
    }
  }
  mesh.computeBounds();
  return mesh;
}

}  // namespace engine
