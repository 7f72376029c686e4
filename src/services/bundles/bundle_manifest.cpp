#include "services/bundles/bundle_manifest.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <set>

namespace services {

namespace {

constexpr size_t kMaxPathLength = 1024;

bool isLowerHex(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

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

bool isSafeEntryPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathLength || path == BundleManifest::kFileName) return false;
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
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

// Fetched once: OpenSSL looks the implementation up again, under a lock, for every digest begun with
// EVP_sha256(), which costs more than hashing a small entry.
const EVP_MD* sha256Method() {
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
  EVP_MD_CTX_free(context_);
  context_ = nullptr;
  return hexOf(digest, length);
}

std::optional<BundleManifest> BundleManifest::parse(std::string_view text, std::string& error) {
  auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) {
    error = "manifest.json is not valid JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    error = "manifest.json is not a JSON object";
    return std::nullopt;
  }
  auto format = json.find("format");
  if (format == json.end() || !format->is_number_integer()) {
    error = "manifest.json has no integer \"format\"";
    return std::nullopt;
  }
  if (format->is_number_unsigned() && format->get<uint64_t>() > static_cast<uint64_t>(kFormat)) {
    error = "manifest format " + std::to_string(format->get<uint64_t>()) +
            " is newer than this game reads (" + std::to_string(kFormat) + ")";
    return std::nullopt;
  }
  if (format->get<int64_t>() != kFormat) {
    error = "manifest format " + std::to_string(format->get<int64_t>()) + " is not known";
    return std::nullopt;
  }

  BundleManifest manifest;
  auto kind = json.find("kind");
  if (kind == json.end() || !kind->is_string()) {
    error = "manifest.json has no text \"kind\"";
    return std::nullopt;
  }
  auto parsedKind = parseBundleKind(kind->get_ref<const std::string&>());
  if (!parsedKind) {
    error = "manifest.json names an unknown kind \"" + printableText(kind->get<std::string>()) + "\"";
    return std::nullopt;
  }
  manifest.kind = *parsedKind;

  auto entries = json.find("entries");
  if (entries == json.end() || !entries->is_array()) {
    error = "manifest.json has no array \"entries\"";
    return std::nullopt;
  }
  std::set<std::string, std::less<>> seen;
  uint64_t total = 0;
  for (size_t i = 0; i < entries->size(); ++i) {
    const auto& e = (*entries)[i];
    std::string where = "manifest.json entry " + std::to_string(i);
    if (!e.is_object()) {
      error = where + " is not an object";
      return std::nullopt;
    }
    auto path = e.find("path");
    auto size = e.find("size");
    auto sha = e.find("sha256");
    if (path == e.end() || !path->is_string()) {
      error = where + " has no text \"path\"";
      return std::nullopt;
    }
    if (size == e.end() || !size->is_number_unsigned()) {
      error = where + " has no unsigned integer \"size\"";
      return std::nullopt;
    }
    if (sha == e.end() || !sha->is_string() || sha->get_ref<const std::string&>().size() != 64 ||
        !isLowerHex(sha->get_ref<const std::string&>())) {
      error = where + " has no \"sha256\" of 64 lowercase hex digits";
      return std::nullopt;
    }
    auto packed = e.find("packedSha256");
    if (packed != e.end() && (!packed->is_string() || packed->get_ref<const std::string&>().size() != 64 ||
                              !isLowerHex(packed->get_ref<const std::string&>()))) {
      error = where + " has a \"packedSha256\" that is not 64 lowercase hex digits";
      return std::nullopt;
    }
    BundleManifestEntry entry{path->get<std::string>(), size->get<uint64_t>(), sha->get<std::string>(),
                              packed == e.end() ? std::string() : packed->get<std::string>()};
    if (!isSafeEntryPath(entry.path)) {
      error = "manifest.json lists an unsafe entry path \"" + printableText(entry.path) + "\"";
      return std::nullopt;
    }
    if (!seen.insert(entry.path).second) {
      error = "manifest.json lists " + entry.path + " twice";
      return std::nullopt;
    }
    if (entry.size > kMaxContentBytes - total) {
      error = "manifest.json lists more than " + std::to_string(kMaxContentBytes) + " bytes of entries";
      return std::nullopt;
    }
    total += entry.size;
    manifest.entries.push_back(std::move(entry));
  }
  return manifest;
}

std::string BundleManifest::toJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries) {
    nlohmann::json entry = {{"path", e.path}, {"size", e.size}, {"sha256", e.sha256}};
    if (!e.packedSha256.empty()) entry["packedSha256"] = e.packedSha256;
    list.push_back(std::move(entry));
  }
  nlohmann::json json = {{"format", kFormat}, {"kind", bundleKindName(kind)}, {"entries", std::move(list)}};
  // Without indentation: a map bundle lists about a thousand entries, and every start reads them.
  return json.dump() + "\n";
}

}  // namespace services
