/*
 * Reads and writes a bundle's manifest, and supplies the path rule and the SHA-256 digests that go
 * with it. parse() collects the keys it knows, checks the format, then the kind, then the entries
 * one by one, and stops at the first fault with `error` set; toJson() writes the same keys back.
 * For data that comes in pieces, Sha256 takes add() calls and then a single hex(). A failed digest
 * is an empty string, which cannot equal the 64 digits parse() demands of a listed one.
 */
#include "services/bundles/bundle_manifest.h"

#include <openssl/evp.h>

#include <simdjson.h>

#include <nlohmann/json.hpp>
#include <set>

namespace services {

namespace {

constexpr size_t kMaxPathLength = 1024;

// True for an empty string too; isDigest() checks the length itself.
bool isLowerHex(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

// parseBundleKind() compares against these names, so changing one also changes which manifests can
// be read.
const char* bundleKindName(BundleKind kind) {
  switch (kind) {
    case BundleKind::Builtin:
      return "builtin";
    case BundleKind::Scene:
      return "scene";
    case BundleKind::Shaders:
      return "shaders";
    case BundleKind::Vehicles:
      return "vehicles";
  }
  return "builtin";
}

std::optional<BundleKind> parseBundleKind(std::string_view name) {
  for (auto kind : {BundleKind::Builtin, BundleKind::Scene, BundleKind::Shaders, BundleKind::Vehicles}) {
    if (name == bundleKindName(kind)) return kind;
  }
  return std::nullopt;
}

// Splits the path at each slash and refuses an empty, "." or ".." part: "scenes/../x" fails at its
// second part, "/x" at its empty first one and "x/" at its empty last one. Backslash and colon are
// refused because Windows reads them as a separator and a drive mark.
bool isSafeEntryPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathLength || path == BundleManifest::kFileName) return false;
  // Unsigned, because in a signed char the bytes of non-ASCII UTF-8 text are negative and would be
  // refused as control characters.
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
  }
  size_t start = 0;
  for (;;) {
    size_t end = path.find('/', start);
    std::string_view part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::string printableText(std::string_view text) {
  constexpr size_t kMax = 120;
  std::string out;
  for (unsigned char c : text.substr(0, kMax))
    out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  if (text.size() > kMax) out += "...";
  return out;
}

namespace {
std::string hexOf(const unsigned char* digest, unsigned int length) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(static_cast<size_t>(length) * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0xAF becomes "af".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

// Fetched once: OpenSSL looks the implementation up again, under a lock, for every digest begun with
// EVP_sha256(), which costs more than hashing a small entry.
const EVP_MD* sha256Method() {
  // Kept for the life of the program, and null when the fetch fails, which the callers check
  // before using it.
  static EVP_MD* const method = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return method;
}
}  // namespace

std::string sha256Hex(std::string_view bytes) {
  // OpenSSL uses the processor's SHA instructions where it has them; bundles are hashed on every opening.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!sha256Method() ||
      EVP_Digest(bytes.data(), bytes.size(), digest, &length, sha256Method(), nullptr) != 1)
    return {};
  return hexOf(digest, length);
}

// A null context stands for failure: add() then does nothing and hex() returns an empty string.
Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (context_ && (!sha256Method() || EVP_DigestInit_ex(context_, sha256Method(), nullptr) != 1)) {
    EVP_MD_CTX_free(context_);
    context_ = nullptr;
  }
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(context_);
}

void Sha256::add(std::string_view piece) {
  if (context_ && EVP_DigestUpdate(context_, piece.data(), piece.size()) != 1) {
    EVP_MD_CTX_free(context_);
    context_ = nullptr;
  }
}

std::string Sha256::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context_ || EVP_DigestFinal_ex(context_, digest, &length) != 1) return {};
  // Finishing ends the digest, so the context goes with it and a second hex() returns an empty
  // string.
  EVP_MD_CTX_free(context_);
  context_ = nullptr;
  return hexOf(digest, length);
}

namespace {

namespace dom = simdjson::dom;

// The values of the keys the manifest is read for, none where a key is absent; where a key stands twice the
// last value wins, as in the game's other JSON files.
using Field = std::optional<dom::element>;
// The elements point into the parser's document, so these fields must not outlive the parser in
// parse().
struct ManifestFields {
  Field format, kind, entries;
};
struct EntryFields {
  Field path, size, sha256, packedSha256;
};

bool is(const Field& value, dom::element_type type) {
  return value && value->type() == type;
}

// An integer written without a sign, as the writer writes sizes and the format.
std::optional<uint64_t> unsignedOf(const Field& value) {
  // simdjson reports an integer as INT64 whenever it fits, so 512 takes the next line and only
  // values from 2^63 up take this one.
  if (is(value, dom::element_type::UINT64)) return uint64_t(*value);
  if (is(value, dom::element_type::INT64) && int64_t(*value) >= 0) return uint64_t(int64_t(*value));
  return std::nullopt;
}

std::optional<std::string_view> textOf(const Field& value) {
  if (!is(value, dom::element_type::STRING)) return std::nullopt;
  return std::string_view(*value);
}

bool isDigest(const Field& value) {
  auto text = textOf(value);
  return text && text->size() == 64 && isLowerHex(*text);
}

}  // namespace

std::optional<BundleManifest> BundleManifest::parse(std::string_view text, std::string& error) {
  // A map bundle lists about a thousand entries and every start reads them: this parser takes a fraction of
  // a millisecond where a general JSON tree takes several.
  dom::parser parser;
  dom::element root;
  if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
    error = "manifest.json is not valid JSON";
    return std::nullopt;
  }
  if (root.type() != dom::element_type::OBJECT) {
    error = "manifest.json is not a JSON object";
    return std::nullopt;
  }
  ManifestFields fields;
  for (auto [key, value] : dom::object(root)) {
    if (key == "format") fields.format = value;
    if (key == "kind") fields.kind = value;
    if (key == "entries") fields.entries = value;
  }
  if (!is(fields.format, dom::element_type::INT64) && !is(fields.format, dom::element_type::UINT64)) {
    error = "manifest.json has no integer \"format\"";
    return std::nullopt;
  }
  // This has to come before the conversion to int64_t below, which throws for a value that does
  // not fit; such a value is newer than kFormat and returns here. A negative format such as -1
  // gives no unsigned value, passes this test and is refused below as not known.
  if (auto format = unsignedOf(fields.format); format && *format > static_cast<uint64_t>(kFormat)) {
    error = "manifest format " + std::to_string(*format) + " is newer than this game reads (" +
            std::to_string(kFormat) + ")";
    return std::nullopt;
  }
  if (int64_t format = int64_t(*fields.format); format != kFormat) {
    error = "manifest format " + std::to_string(format) + " is not known";
    return std::nullopt;
  }

  BundleManifest manifest;
  auto kind = textOf(fields.kind);
  if (!kind) {
    error = "manifest.json has no text \"kind\"";
    return std::nullopt;
  }
  auto parsedKind = parseBundleKind(*kind);
  if (!parsedKind) {
    error = "manifest.json names an unknown kind \"" + printableText(*kind) + "\"";
    return std::nullopt;
  }
  manifest.kind = *parsedKind;

  if (!is(fields.entries, dom::element_type::ARRAY)) {
    error = "manifest.json has no array \"entries\"";
    return std::nullopt;
  }
  const dom::array entries(*fields.entries);
  manifest.entries.reserve(entries.size());
  // Views into the parser's strings, which live until parse() returns; only the manifest needs
  // copies.
  std::set<std::string_view, std::less<>> seen;
  uint64_t total = 0;
  size_t i = 0;
  for (dom::element e : entries) {
    auto where = [&] { return "manifest.json entry " + std::to_string(i); };
    if (e.type() != dom::element_type::OBJECT) {
      error = where() + " is not an object";
      return std::nullopt;
    }
    EntryFields f;
    for (auto [key, value] : dom::object(e)) {
      if (key == "path") f.path = value;
      if (key == "size") f.size = value;
      if (key == "sha256") f.sha256 = value;
      if (key == "packedSha256") f.packedSha256 = value;
    }
    auto path = textOf(f.path);
    if (!path) {
      error = where() + " has no text \"path\"";
      return std::nullopt;
    }
    auto size = unsignedOf(f.size);
    if (!size) {
      error = where() + " has no unsigned integer \"size\"";
      return std::nullopt;
    }
    if (!isDigest(f.sha256)) {
      error = where() + " has no \"sha256\" of 64 lowercase hex digits";
      return std::nullopt;
    }
    // The key may be absent, and the entry then gets an empty string, which tells the bundle
    // reader to inflate and hash the whole entry. A key that is present with null or a malformed
    // digest is an error.
    const bool hasPacked = f.packedSha256.has_value();
    if (hasPacked && !isDigest(f.packedSha256)) {
      error = where() + " has a \"packedSha256\" that is not 64 lowercase hex digits";
      return std::nullopt;
    }
    if (!isSafeEntryPath(*path)) {
      error = "manifest.json lists an unsafe entry path \"" + printableText(*path) + "\"";
      return std::nullopt;
    }
    if (!seen.insert(*path).second) {
      // The path can be printed as it stands, since isSafeEntryPath() has already refused control
      // characters and limited its length.
      error = "manifest.json lists " + std::string(*path) + " twice";
      return std::nullopt;
    }
    // Compared by subtraction because total + *size could wrap around. With a limit of 100 and a
    // total of 90, a size of 20 exceeds the 10 left and is refused, as is one near 2^64. The total
    // never passes the limit, so the subtraction cannot wrap either.
    if (*size > kMaxContentBytes - total) {
      error = "manifest.json lists more than " + std::to_string(kMaxContentBytes) + " bytes of entries";
      return std::nullopt;
    }
    total += *size;
    manifest.entries.push_back({std::string(*path), *size, std::string(*textOf(f.sha256)),
                                hasPacked ? std::string(*textOf(f.packedSha256)) : std::string()});
    ++i;
  }
  return manifest;
}

// Writes the entries unchecked and in their order. The paths must be valid UTF-8, or dump()
// throws.
std::string BundleManifest::toJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries) {
    nlohmann::json entry = {{"path", e.path}, {"size", e.size}, {"sha256", e.sha256}};
    // Left out when empty, because parse() refuses an empty digest but accepts a missing key.
    if (!e.packedSha256.empty()) entry["packedSha256"] = e.packedSha256;
    list.push_back(std::move(entry));
  }
  nlohmann::json json = {{"format", kFormat}, {"kind", bundleKindName(kind)}, {"entries", std::move(list)}};
  // Without indentation: a map bundle lists about a thousand entries, and every start reads them.
  return json.dump() + "\n";
}

}  // namespace services
