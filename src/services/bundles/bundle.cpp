#include "services/bundles/bundle.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

namespace services {

namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ArchiveFile = std::unique_ptr<zip_file_t, FileCloser>;

// Reads one entry, stopping one byte past `expected` so a lying archive cannot make us allocate more.
std::optional<std::string> readEntry(zip_t* archive, zip_uint64_t index, uint64_t expected,
                                     std::string& error) {
  ArchiveFile file(zip_fopen_index(archive, index, 0));
  if (!file) {
    error = zip_strerror(archive);
    return std::nullopt;
  }
  std::string out;
  char buffer[64 * 1024];
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      error = zip_file_strerror(file.get());
      return std::nullopt;
    }
    if (n == 0) return out;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > expected) return out;
  }
}

}  // namespace

BundleRead Bundle::readFile(const std::string& path) {
  auto fail = [&](const std::string& reason) {
    return BundleRead{nullptr, "Cannot open bundle " + path + ": " + reason};
  };
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return fail("file not found");
  if (!std::filesystem::is_regular_file(path, ec)) return fail("not a regular file");
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail(ec.message());
  if (size > BundleManifest::kMaxContentBytes) return fail("file is larger than a bundle may be");
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return fail("cannot read the file");
  return readBytes(path, bytes);
}

BundleRead Bundle::readBytes(std::string sourceName, std::string_view bytes) {
  auto fail = [&](const std::string& reason) {
    return BundleRead{nullptr, "Cannot open bundle " + sourceName + ": " + reason};
  };

  // libzip takes zero bytes for an archive with nothing in it.
  if (bytes.empty()) return fail("empty file");
  zip_error_t zipError;
  zip_error_init(&zipError);
  // libzip only reads through this source; the buffer is never written.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  if (!source) {
    std::string reason = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return fail(reason);
  }
  Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
  if (!archive) {
    std::string reason =
        zip_error_code_zip(&zipError) == ZIP_ER_NOZIP
            ? "not a zip archive"
            : "not a readable zip archive (" + std::string(zip_error_strerror(&zipError)) + ")";
    zip_error_fini(&zipError);
    zip_source_free(source);
    return fail(reason);
  }
  zip_error_fini(&zipError);

  std::map<std::string, zip_uint64_t, std::less<>> indexOf;
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!raw) return fail("entry " + std::to_string(i) + " has no name");
    std::string name(raw);
    zip_stat_t st;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      return fail("cannot read the directory of " + printableText(name));
    }
    // Folder records that general zip tools add carry nothing.
    if (name.ends_with('/') && (st.valid & ZIP_STAT_SIZE) && st.size == 0) continue;
    if (!indexOf.emplace(name, static_cast<zip_uint64_t>(i)).second) {
      return fail("archive holds " + printableText(name) + " twice");
    }
  }

  auto manifestAt = indexOf.find(BundleManifest::kFileName);
  if (manifestAt == indexOf.end()) return fail("no manifest.json");
  std::string why;
  auto manifestText = readEntry(archive.get(), manifestAt->second, BundleManifest::kMaxManifestBytes, why);
  if (!manifestText) return fail("manifest.json cannot be read (" + why + ")");
  if (manifestText->size() > BundleManifest::kMaxManifestBytes) return fail("manifest.json is too large");
  auto manifest = BundleManifest::parse(*manifestText, why);
  if (!manifest) return fail(why);

  std::set<std::string, std::less<>> listed;
  for (const auto& e : manifest->entries) listed.insert(e.path);
  for (const auto& [name, index] : indexOf) {
    if (name != BundleManifest::kFileName && !listed.contains(name)) {
      return fail("archive holds " + printableText(name) + ", which the manifest does not list");
    }
  }

  std::shared_ptr<Bundle> bundle(new Bundle());
  for (const auto& e : manifest->entries) {
    auto at = indexOf.find(e.path);
    if (at == indexOf.end()) return fail("entry " + e.path + " is missing");
    zip_stat_t st;
    if (zip_stat_index(archive.get(), at->second, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size != e.size) {
      return fail("entry " + e.path + " has " + std::to_string(st.size) + " bytes, the manifest says " +
                  std::to_string(e.size));
    }
    auto data = readEntry(archive.get(), at->second, e.size, why);
    if (!data) return fail("entry " + e.path + " cannot be read (" + why + ")");
    if (data->size() != e.size) {
      return fail("entry " + e.path + " has " + (data->size() > e.size ? "more" : "fewer") +
                  " bytes than the " + std::to_string(e.size) + " the manifest says");
    }
    if (sha256Hex(*data) != e.sha256) return fail("entry " + e.path + " does not match its SHA-256");
    bundle->names_.push_back(e.path);
    bundle->data_.emplace(e.path, std::move(*data));
  }
  bundle->source_ = std::move(sourceName);
  bundle->kind_ = manifest->kind;
  return BundleRead{std::move(bundle), {}};
}

std::optional<std::string> Bundle::read(std::string_view entry) const {
  auto it = data_.find(entry);
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Bundle::scenePaths() const {
  std::vector<std::string> out;
  for (const auto& name : names_) {
    if (name.starts_with("scenes/")) out.push_back(name);
  }
  return out;
}

}  // namespace services
