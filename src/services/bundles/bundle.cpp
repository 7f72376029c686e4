#include "services/bundles/bundle.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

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

// Inflates one entry in pieces, handing each to `piece`; stops one piece past `expected` bytes so that a
// lying archive cannot make the reader go on without end. The number of bytes read, or nothing with `error`
// set.
template <class Piece>
std::optional<uint64_t> streamEntry(zip_t* archive, zip_uint64_t index, uint64_t expected, std::string& error,
                                    Piece&& piece) {
  ArchiveFile file(zip_fopen_index(archive, index, 0));
  if (!file) {
    error = zip_strerror(archive);
    return std::nullopt;
  }
  uint64_t total = 0;
  char buffer[64 * 1024];
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      error = zip_file_strerror(file.get());
      return std::nullopt;
    }
    if (n == 0) return total;
    total += static_cast<uint64_t>(n);
    piece(std::string_view(buffer, static_cast<size_t>(n)));
    if (total > expected) return total;
  }
}

std::optional<std::string> readEntry(zip_t* archive, zip_uint64_t index, uint64_t expected,
                                     std::string& error) {
  std::string out;
  if (!streamEntry(archive, index, expected, error, [&](std::string_view p) { out.append(p); }))
    return std::nullopt;
  return out;
}

// An archive over bytes that outlive it; null with `reason` set when they are no readable zip.
Archive openArchive(std::string_view bytes, std::string& reason) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  // libzip only reads through this source; the buffer is never written.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  if (!source) {
    reason = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return nullptr;
  }
  Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
  if (!archive) {
    reason = zip_error_code_zip(&zipError) == ZIP_ER_NOZIP
                 ? "not a zip archive"
                 : "not a readable zip archive (" + std::string(zip_error_strerror(&zipError)) + ")";
    zip_source_free(source);
  }
  zip_error_fini(&zipError);
  return archive;
}

// What is wrong with one entry (its size or its SHA-256 against the manifest), or nothing.
std::string checkEntry(zip_t* archive, const BundleManifestEntry& e, zip_uint64_t index) {
  zip_stat_t st;
  if (zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size != e.size) {
    return "entry " + e.path + " has " + std::to_string(st.size) + " bytes, the manifest says " +
           std::to_string(e.size);
  }
  std::string why;
  Sha256 hash;
  auto size = streamEntry(archive, index, e.size, why, [&](std::string_view p) { hash.add(p); });
  if (!size) return "entry " + e.path + " cannot be read (" + why + ")";
  if (*size != e.size) {
    return "entry " + e.path + " has " + (*size > e.size ? "more" : "fewer") + " bytes than the " +
           std::to_string(e.size) + " the manifest says";
  }
  if (hash.hex() != e.sha256) return "entry " + e.path + " does not match its SHA-256";
  return {};
}

// Checks every entry, on as many threads as there are cores (up to eight), each with its own view of the
// archive: libzip's readers are not shared between threads. The fault reported is that of the first listed
// entry that has one, so the message does not depend on which thread came first.
std::string checkEntries(std::string_view bytes, zip_t* opened,
                         const std::vector<std::pair<const BundleManifestEntry*, zip_uint64_t>>& checks) {
  uint64_t total = 0;
  for (const auto& c : checks) total += c.first->size;
  constexpr uint64_t kBytesPerThread = uint64_t{2} << 20;
  const size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8,
                                           static_cast<size_t>(total / kBytesPerThread) + 1, checks.size()});
  std::vector<std::string> faults(checks.size());
  // The largest first, so that no thread is left with a big entry at the end.
  std::vector<size_t> order(checks.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return checks[a].first->size > checks[b].first->size; });
  std::atomic<size_t> next{0};
  auto work = [&](zip_t* archive) {
    for (size_t k = next++; k < order.size(); k = next++) {
      size_t i = order[k];
      faults[i] = checkEntry(archive, *checks[i].first, checks[i].second);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads > 1 ? threads - 1 : 0);
  for (size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back([&] {
        // Each helper reads the directory for itself; a view that fails to open leaves its share to the rest.
        std::string reason;
        if (Archive view = openArchive(bytes, reason)) work(view.get());
      });
    } catch (const std::system_error&) {
      break;  // No thread to be had: the ones running, and this one, do it all.
    }
  }
  work(opened);
  for (auto& helper : helpers) helper.join();
  for (auto& fault : faults)
    if (!fault.empty()) return fault;
  return {};
}

}  // namespace

struct Bundle::Reader {
  std::mutex turn;
  Archive archive;
};

Bundle::~Bundle() = default;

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
  return readBytes(path, std::move(bytes));
}

BundleRead Bundle::readBytes(std::string sourceName, std::string bytes) {
  auto fail = [&](const std::string& reason) {
    return BundleRead{nullptr, "Cannot open bundle " + sourceName + ": " + reason};
  };

  // libzip takes zero bytes for an archive with nothing in it.
  if (bytes.empty()) return fail("empty file");
  if (bytes.size() > BundleManifest::kMaxContentBytes) return fail("file is larger than a bundle may be");
  std::shared_ptr<Bundle> bundle(new Bundle());
  bundle->archive_ = std::move(bytes);
  std::string reason;
  Archive archive = openArchive(bundle->archive_, reason);
  if (!archive) return fail(reason);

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

  // Every entry is inflated and hashed; spread over a few threads, since a map bundle holds tens of
  // megabytes.
  std::vector<std::pair<const BundleManifestEntry*, zip_uint64_t>> checks;
  checks.reserve(manifest->entries.size());
  for (const auto& e : manifest->entries) {
    auto at = indexOf.find(e.path);
    if (at == indexOf.end()) return fail("entry " + e.path + " is missing");
    checks.emplace_back(&e, at->second);
  }
  std::string failed = checkEntries(bundle->archive_, archive.get(), checks);
  if (!failed.empty()) return fail(failed);
  for (const auto& [e, zipIndex] : checks) {
    bundle->names_.push_back(e->path);
    bundle->entries_.emplace(e->path, Entry{zipIndex, e->size});
  }
  bundle->source_ = std::move(sourceName);
  bundle->kind_ = manifest->kind;
  bundle->reader_ = std::make_unique<Reader>();
  bundle->reader_->archive = std::move(archive);
  return BundleRead{std::move(bundle), {}};
}

std::optional<std::string> Bundle::read(std::string_view entry) const {
  auto it = entries_.find(entry);
  if (it == entries_.end()) return std::nullopt;
  std::string reason;
  std::lock_guard<std::mutex> hold(reader_->turn);
  auto text = readEntry(reader_->archive.get(), it->second.zipIndex, it->second.size, reason);
  if (!text || text->size() != it->second.size) return std::nullopt;
  return text;
}

std::vector<std::string> Bundle::scenePaths() const {
  std::vector<std::string> out;
  for (const auto& name : names_) {
    if (name.starts_with("scenes/")) out.push_back(name);
  }
  return out;
}

}  // namespace services
