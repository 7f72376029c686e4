/*
 * Copies each packed bundle into the folder of its catalogue entry and writes beside the copies a
 * document with their sizes, digests and dependencies. A fixed table of entries drives it:
 * writeCatalogue reads a bundle whole, hashes those bytes and writes the same bytes out, so the
 * digest describes what was copied. It stops at the first failure with the reason in `errors`,
 * leaving in place what it had already written.
 */
#include "content/catalogue_build.h"

#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/files.h"
#include "game/content/content_host.h"
#include "services/bundles/bundle_manifest.h"
#include "services/catalogue/catalogue_document.h"

namespace content {

namespace {

namespace fs = std::filesystem;

struct Entry {
  const char* folder;
  const char* name;
  // File, the files it needs.
  std::vector<std::pair<const char*, std::vector<std::string>>> bundles;
  // Key, its bundle, its scene, the keys it needs.
  std::vector<std::tuple<const char*, const char*, const char*, std::vector<std::string>>> keys;
};

// Turns an exception from the write into a line in `errors` and a false result, so callers need
// only test the return value.
bool writeFile(const fs::path& path, const std::string& bytes, std::vector<std::string>& errors) {
  try {
    engine::Files::writeAllBytes(path.string(),
                                 std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return true;
  } catch (const std::exception& e) {
    errors.push_back(path.string() + ": " + e.what());
    return false;
  }
}

}  // namespace

bool writeCatalogue(const std::string& bundleDir, std::vector<std::string>& errors) {
  const Entry entries[] = {
      // The maps place vehicles, whose materials draw with the shaders.
      {game::kSceneAssetsEntry,
       "SceneAssets",
       {{"builtInDataBundle", {}},
        {"sceneBundle", {"builtInDataBundle", "vehiclesBundlePath"}},
        {"vehiclesBundlePath", {}}},
       {{"MainMap", "sceneBundle", "MainMap", {"ShaderBundle"}},
        {game::kDemoSceneKey, "sceneBundle", "demo_city_night", {"ShaderBundle"}},
        {"BuiltInData", "builtInDataBundle", "", {}},
        {"Vehicles", "vehiclesBundlePath", "", {"ShaderBundle"}}}},
      {game::kShadersEntry,
       "Shaders",
       {{"shadersBundlePath", {}}},
       {{"ShaderBundle", "shadersBundlePath", "", {}}}},
  };
  for (const Entry& entry : entries) {
    const fs::path dir = fs::path(bundleDir) / "content" / entry.folder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An existing folder is no error, so a repeated run passes; only `ec` tells a failure, not the
    // call's return value.
    if (ec) {
      errors.push_back(dir.string() + ": " + ec.message());
      return false;
    }
    services::CatalogueDocument doc;
    doc.name = entry.name;
    std::string digests;
    for (const auto& [file, deps] : entry.bundles) {
      std::ifstream in(fs::path(bundleDir) / file, std::ios::binary);
      if (!in) {
        errors.push_back((fs::path(bundleDir) / file).string() + ": cannot be read");
        return false;
      }
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      const std::string sha = services::sha256Hex(bytes);
      digests += sha;
      doc.bundles[file] = {file, bytes.size(), sha, deps};
      if (!writeFile(dir / file, bytes, errors)) return false;
    }
    for (const auto& [key, bundle, scene, deps] : entry.keys) doc.keys[key] = {bundle, scene, deps};
    // The digests are joined in table order, so reordering an entry's bundles changes the version
    // just as new bytes do.
    doc.version = services::sha256Hex(digests).substr(0, 16);
    // The document goes last, once the bundle files it lists are in place.
    if (!writeFile(dir / services::CatalogueDocument::kFileName, doc.toJson(), errors)) return false;
  }
  return true;
}

}  // namespace content
