#pragma once
// One verified content bundle: a zip archive whose manifest.json lists every entry with its size and
// SHA-256. A bundle exists only once all of that has been checked, so whoever holds one can trust every byte
// it hands out: an entry whose packed bytes have a digest in the manifest is checked by that digest (every
// read inflates exactly those bytes), any other entry by inflating and hashing it. Only the archive is held;
// entries are inflated when asked for, never all at once, and from any number of threads at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_source.h"
#include "services/bundles/bundle_manifest.h"
#include "services/bundles/zip_layout.h"

namespace services {

class Bundle;

// A bundle, or why there is none: one line that names the source and the reason.
struct BundleRead {
  std::shared_ptr<const Bundle> bundle;
  std::string error;
};

class Bundle final : public engine::AssetSource {
 public:
  ~Bundle() override;
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // Scene entries are "scenes/<Name>." + sceneExtension().
  static std::string_view sceneExtension() { return "scene"; }

  static BundleRead readFile(const std::string& path);
  // sourceName names the bytes in the error line and becomes the bundle's sourceName().
  static BundleRead readBytes(std::string sourceName, std::shared_ptr<const std::vector<uint8_t>> bytes);
  static BundleRead readBytes(std::string sourceName, std::vector<uint8_t> bytes);
  static BundleRead readBytes(std::string sourceName, std::string_view bytes);

  const std::string& sourceName() const override { return source_; }
  // In manifest order.
  std::vector<std::string> entryNames() const override { return names_; }
  std::optional<std::string> read(std::string_view entry) const override;

  BundleKind kind() const { return kind_; }
  // The entries under "scenes/", in manifest order.
  std::vector<std::string> scenePaths() const;

 private:
  Bundle() = default;

  struct Entry {
    ZipSpan span;
    uint64_t size = 0;
  };

  std::string source_;
  BundleKind kind_ = BundleKind::Builtin;
  std::vector<std::string> names_;
  std::string_view archive() const {
    return {reinterpret_cast<const char*>(archive_->data()), archive_->size()};
  }

  // The archive as read; never changed, so what was checked is what read() inflates. Shared with whoever
  // handed it over (a download writing the same bytes to its file meanwhile).
  std::shared_ptr<const std::vector<uint8_t>> archive_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace services
