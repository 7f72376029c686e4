/*
 * Builds a bundle as a zip archive in memory, then writes it to disk beside its target and renames
 * it into place. encodeBundle() checks the entries and packs them into a first archive to learn
 * the digest of each one's packed bytes; with these the manifest is complete, and a second archive
 * takes the manifest and the packed entries. ArchiveWriter keeps libzip's ownership rules for
 * both: entries are added first, then finish() is called once. writeBundle() touches the disk only
 * after the encoding has worked.
 */
#include "services/bundles/bundle_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "services/bundles/zip_layout.h"

namespace services {

namespace {

// Every entry gets the same time stamp, so packing the same files twice gives the same bytes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01

// The text belongs to the error, so it is copied before zip_error_fini() releases it. The caller
// must not use the error afterwards.
std::string zipErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Sizes `out` from the source's own figures and takes a short read as a failure, so `out` holds
// the whole archive whenever no reason is returned.
std::optional<std::string> readSource(zip_source_t* source, std::string& out) {
  zip_stat_t st;
  if (zip_source_open(source) != 0) return std::string(zip_error_strerror(zip_source_error(source)));
  if (zip_source_stat(source, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    zip_source_close(source);
    return std::string("cannot size the archive");
  }
  out.resize(st.size);
  zip_int64_t n = zip_source_read(source, out.data(), st.size);
  zip_source_close(source);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return std::string("cannot read the archive back");
  return std::nullopt;
}

// A new archive in memory, entry by entry.
class ArchiveWriter {
 public:
  // A constructor has no result to return, so a failure is kept in failure_, and the other methods
  // give it back while there is no archive.
  ArchiveWriter() {
    zip_error_t error;
    zip_error_init(&error);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (source_) archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
    if (!archive_)
      failure_ = zipErrorText(&error);
    else
      zip_error_fini(&error);
    // zip_close() would otherwise free the source that holds the finished archive.
    if (archive_) zip_source_keep(source_);
  }
  ~ArchiveWriter() {
    // Drops an archive that was not finished, without writing it; finish() sets archive_ to null
    // once zip_close() has freed it.
    if (archive_) zip_discard(archive_);
    if (source_) zip_source_free(source_);
  }
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Deflated here; `bytes` must outlive finish().
  std::optional<std::string> add(const std::string& name, const std::string& bytes) {
    if (!archive_) return failure_;
    // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it, and reads
    // it at zip_close().
    return addSource(name, zip_source_buffer(archive_, bytes.data(), bytes.size(), 0));
  }
  // Entry `index` of `from`, taken over packed as it is; `from` must outlive finish().
  std::optional<std::string> copyPacked(const std::string& name, zip_t* from, zip_uint64_t index) {
    if (!archive_) return failure_;
    return addSource(name, zip_source_zip(archive_, from, index, ZIP_FL_COMPRESSED, 0, -1));
  }

  std::optional<std::string> finish(std::string& bytes) {
    if (!archive_) return failure_;
    // When zip_close() fails the archive still exists, so archive_ stays set for the destructor to
    // discard.
    if (zip_close(archive_) != 0) return std::string(zip_strerror(archive_));
    archive_ = nullptr;
    return readSource(source_, bytes);
  }

 private:
  std::optional<std::string> addSource(const std::string& name, zip_source_t* source) {
    if (!source) return std::string(zip_strerror(archive_));
    zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // zip_file_add() takes over the source only when it succeeds; until then it is ours to free.
      zip_source_free(source);
      return std::string(zip_strerror(archive_));
    }
    if (zip_file_set_mtime(archive_, static_cast<zip_uint64_t>(index), kEntryTime, 0) != 0) {
      return std::string(zip_strerror(archive_));
    }
    return std::nullopt;
  }

  zip_source_t* source_ = nullptr;
  zip_t* archive_ = nullptr;
  std::string failure_;
};

}  // namespace

BundleEncoding encodeBundle(BundleKind kind, const BundleEntries& entries) {
  BundleManifest manifest;
  manifest.kind = kind;
  uint64_t total = 0;
  for (const auto& [path, bytes] : entries) {
    if (!isSafeEntryPath(path)) return {{}, "unsafe entry path \"" + printableText(path) + "\""};
    // A running total, so the limit holds for all entries together: 40 MiB passes, and a further
    // 30 MiB makes 70 and is refused.
    total += bytes.size();
    if (total > BundleManifest::kMaxContentBytes) return {{}, "entries are larger than a bundle may hold"};
    manifest.entries.push_back({path, bytes.size(), sha256Hex(bytes), {}});
  }

  // The entries are packed once, in an archive of their own, so that the manifest can give the digest of
  // each one's packed bytes; the bundle then takes them over packed as they are.
  // (libzip writes no archive without entries.)
  std::string packed;
  ZipArchive read;
  if (!entries.empty()) {
    ArchiveWriter entriesOnly;
    for (const auto& [path, bytes] : entries)
      if (auto failed = entriesOnly.add(path, bytes)) return {{}, *failed};
    if (auto failed = entriesOnly.finish(packed)) return {{}, *failed};
    std::string reason;
    read = openZipArchive(packed, reason);
    auto written = read ? zipEntries(packed, read.get(), reason) : std::nullopt;
    if (!written || written->size() != manifest.entries.size())
      return {{}, "cannot read the packed entries back (" + reason + ")"};
    for (size_t i = 0; i < written->size(); ++i)
      manifest.entries[i].packedSha256 = sha256Hex((*written)[i].span.of(packed));
  }

  const std::string manifestText = manifest.toJson();
  BundleEncoding out;
  ArchiveWriter bundle;
  auto failed = bundle.add(BundleManifest::kFileName, manifestText);
  // The first archive holds just the entries, in manifest order, so its index i is manifest entry
  // i. In the bundle the manifest comes first and that entry gets index i + 1. With no entries the
  // loop does not run and `read` is not used.
  for (size_t i = 0; !failed && i < manifest.entries.size(); ++i)
    failed = bundle.copyPacked(manifest.entries[i].path, read.get(), i);
  if (!failed) failed = bundle.finish(out.bytes);
  if (failed) return {{}, *failed};
  return out;
}

std::optional<std::string> writeBundle(const std::string& path, BundleKind kind,
                                       const BundleEntries& entries) {
  auto fail = [&](const std::string& reason) { return "Cannot write bundle " + path + ": " + reason; };
  BundleEncoding encoded = encodeBundle(kind, entries);
  if (!encoded.error.empty()) return fail(encoded.error);

  std::filesystem::path target(path);
  std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // The temporary file goes in the target's own folder because rename() cannot move a file to
  // another file system. For out/scene.zip the pattern is out/.scene.zip.XXXXXX, and mkstemp()
  // replaces the X's in the buffer itself, which must therefore be writable and end in a zero.
  std::string pattern =
      (folder / std::string(1, '.').append(target.filename().string()).append(".XXXXXX")).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  int fd = mkstemp(tempName.data());
  if (fd < 0) return fail(std::generic_category().message(errno));

  auto abandon = [&](const std::string& reason) {
    close(fd);
    unlink(tempName.data());
    return fail(reason);
  };
  // mkstemp() makes the file readable by its owner alone.
  fchmod(fd, 0644);
  const char* p = encoded.bytes.data();
  size_t left = encoded.bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon(std::generic_category().message(errno));
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Flushed before the rename, so that a crash does not leave the final name on a file whose bytes
  // never reached the disk.
  if (fsync(fd) != 0) return abandon(std::generic_category().message(errno));
  if (close(fd) != 0) {
    unlink(tempName.data());
    return fail(std::generic_category().message(errno));
  }
  if (std::rename(tempName.data(), path.c_str()) != 0) {
    // Taken before unlink(), which may change errno.
    std::string reason = std::generic_category().message(errno);
    unlink(tempName.data());
    return fail(reason);
  }
  return std::nullopt;
}

}  // namespace services
