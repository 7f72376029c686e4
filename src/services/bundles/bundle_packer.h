#pragma once
// Turns a folder of content into a bundle file: every regular file below the folder becomes an entry named by
// its path relative to the folder. Gathering and writing are separate steps so that content can be checked in
// between.
#include <optional>
#include <string>

#include "services/bundles/bundle_writer.h"

namespace services {

// The entries of a folder, or why they cannot be taken.
struct CollectedEntries {
  BundleEntries entries;
  std::string error;
};

// Refuses links, special files and names that are no safe entry path, rather than leave them out unseen.
CollectedEntries collectBundleEntries(const std::string& folder);

// Collects, then writes. `outPath` must not lie inside `folder`, or the next packing would take in the last
// one. Returns the reason when it fails.
[[nodiscard]] std::optional<std::string> packDirectory(const std::string& folder, BundleKind kind,
                                                       const std::string& outPath);

}  // namespace services
