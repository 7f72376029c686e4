#pragma once
// One catalogue document as its load path serves it ("catalogue.json"): a name, the operator's version
// text, the bundle files under the load path with the size, SHA-256 and dependencies each must have, and
// the content keys that resolve to them. Reader and the content build's writer share these rules, so that
// whatever one writes the other accepts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct CatalogueBundle {
  std::string file;
  uint64_t size = 0;
  std::string sha256;  // 64 lowercase hex digits
  // Other bundle files of the same document that must be there too.
  std::vector<std::string> dependencies;
};

struct CatalogueKey {
  std::string bundle;
  // The scene the key opens, by name inside its bundle; empty for a key that names content only.
  std::string scene;
  // Other keys, of this catalogue or another, whose content must be there too (the shaders a map's
  // materials use, say).
  std::vector<std::string> dependencies;
};

struct CatalogueDocument {
  static constexpr int kFormat = 1;
  static constexpr const char* kFileName = "catalogue.json";
  // Caps that keep a hostile server from making the reader allocate without bound.
  static constexpr uint64_t kMaxDocumentBytes = uint64_t{4} * 1024 * 1024;
  static constexpr size_t kMaxKeyLength = 256;
  // Also bounds how deep a dependency chain can go.
  static constexpr size_t kMaxBundles = 4096;
  static constexpr size_t kMaxKeys = 4096;

  std::string name;
  std::string version;
  std::map<std::string, CatalogueBundle> bundles;
  std::map<std::string, CatalogueKey> keys;

  // Checks types, format, unknown keys, file names, digests, that every reference is listed and that no
  // dependency leads back to itself; on failure gives nothing and sets error.
  static std::optional<CatalogueDocument> parse(std::string_view text, std::string& error);
  std::string toJson() const;

  // The key's bundle and the bundles it depends on, each once, dependencies first; empty for an unknown key.
  // The key's own dependencies on other keys are the caller's to follow.
  std::vector<const CatalogueBundle*> dependenciesOf(std::string_view key) const;
};

// A bundle file name the catalogue accepts: letters, digits, '.', '_' and '-', not starting with '.'; it is
// joined to a load path and never names anything outside it.
bool isSafeCatalogueFileName(std::string_view name);

}  // namespace services
