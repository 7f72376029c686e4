#pragma once
// Makes bundle files: the manifest is computed from the entries, so a written bundle always verifies. The
// packer and the tests write bundles through here.
#include <map>
#include <optional>
#include <string>

#include "services/bundles/bundle_manifest.h"

namespace services {

// Entry path inside the bundle -> its bytes.
using BundleEntries = std::map<std::string, std::string>;

// The bytes of a bundle file, or why there are none.
struct BundleEncoding {
  std::string bytes;
  std::string error;
};

BundleEncoding encodeBundle(BundleKind kind, const BundleEntries& entries);

// Writes a temporary file beside `path` and renames it over `path`, so a reader never sees half a bundle.
// Returns the reason when it fails.
[[nodiscard]] std::optional<std::string> writeBundle(const std::string& path, BundleKind kind,
                                                     const BundleEntries& entries);

}  // namespace services
