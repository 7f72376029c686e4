#pragma once
// The manifest.json at the root of every bundle: the format version, what the bundle is for, and each entry
// with the size and SHA-256 it must have (and, from bundles written since, the SHA-256 of its packed bytes,
// which readers that do not know it pass over). Writer and reader share these rules so that whatever one
// writes the other accepts, and nothing else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// OpenSSL's digest state, kept out of this header.
struct evp_md_ctx_st;

namespace services {

enum class BundleKind { Builtin, Scene, Shaders, Vehicles };

// "builtin", "scene", "shaders", "vehicles": the words manifests and the packer use.
const char* bundleKindName(BundleKind kind);
std::optional<BundleKind> parseBundleKind(std::string_view name);

struct BundleManifestEntry {
  std::string path;
  uint64_t size = 0;
  std::string sha256;  // 64 lowercase hex digits
  // The SHA-256 of the entry as packed in the archive, when the writer gave one: checking it is as sure as
  // checking the entry itself, without inflating it. Empty when there is none.
  std::string packedSha256;
};

struct BundleManifest {
  static constexpr int kFormat = 1;
  static constexpr const char* kFileName = "manifest.json";
  // Caps that keep a hostile file from making the reader allocate without bound.
  static constexpr uint64_t kMaxManifestBytes = uint64_t{16} * 1024 * 1024;
  // Also the most a bundle may expand to, whatever its compression says: the scene bundle, the largest,
  // expands to about 28 MiB, so 64 MiB leaves room for more maps while a zip bomb stops there.
  static constexpr uint64_t kMaxContentBytes = uint64_t{64} * 1024 * 1024;

  BundleKind kind = BundleKind::Builtin;
  std::vector<BundleManifestEntry> entries;

  // Checks types, format, kind, entry paths, duplicates and sizes; on failure gives nothing and sets error.
  static std::optional<BundleManifest> parse(std::string_view text, std::string& error);
  std::string toJson() const;
};

// A relative path of non-empty parts separated by '/', without ".", "..", '\\', ':' or control characters,
// and not the manifest itself: nothing that could name a place outside the bundle or a different file
// elsewhere.
bool isSafeEntryPath(std::string_view path);

std::string sha256Hex(std::string_view bytes);

// The same digest over bytes that arrive in pieces, so that nothing has to hold them all.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void add(std::string_view piece);
  // Lower-case hex; empty when the digest could not be made. Ends the hashing.
  std::string hex();

 private:
  evp_md_ctx_st* context_;
};

// Text from a file, fit for one log line: control characters become '?', and long text is cut.
std::string printableText(std::string_view text);

}  // namespace services
