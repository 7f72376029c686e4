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

namespace services {

namespace {

// Every entry gets the same time stamp, so packing the same files twice gives the same bytes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01

std::string zipErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

std::optional<std::string> addEntry(zip_t* archive, const std::string& name, const std::string& bytes) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source) return std::string(zip_strerror(archive));
  zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return std::string(zip_strerror(archive));
  }
  if (zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0) != 0) {
    return std::string(zip_strerror(archive));
  }
  return std::nullopt;
}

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

}  // namespace

BundleEncoding encodeBundle(BundleKind kind, const BundleEntries& entries) {
  BundleManifest manifest;
  manifest.kind = kind;
  uint64_t total = 0;
  for (const auto& [path, bytes] : entries) {
    if (!isSafeEntryPath(path)) return {{}, "unsafe entry path \"" + printableText(path) + "\""};
    total += bytes.size();
    if (total > BundleManifest::kMaxContentBytes) return {{}, "entries are larger than a bundle may hold"};
    manifest.entries.push_back({path, bytes.size(), sha256Hex(bytes)});
  }
  const std::string manifestText = manifest.toJson();

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!source) return {{}, zipErrorText(&error)};
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(source);
    return {{}, zipErrorText(&error)};
  }
  zip_error_fini(&error);
  // zip_close() would otherwise free the source that holds the finished archive.
  zip_source_keep(source);

  auto failed = addEntry(archive, BundleManifest::kFileName, manifestText);
  for (auto it = entries.begin(); !failed && it != entries.end(); ++it)
    failed = addEntry(archive, it->first, it->second);
  if (failed) {
    zip_discard(archive);
    zip_source_free(source);
    return {{}, *failed};
  }
  if (zip_close(archive) != 0) {
    std::string text = zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(source);
    return {{}, text};
  }
  BundleEncoding out;
  if (auto readFailed = readSource(source, out.bytes)) out = {{}, *readFailed};
  zip_source_free(source);
  return out;
}

std::optional<std::string> writeBundle(const std::string& path, BundleKind kind,
                                       const BundleEntries& entries) {
  auto fail = [&](const std::string& reason) { return "Cannot write bundle " + path + ": " + reason; };
  BundleEncoding encoded = encodeBundle(kind, entries);
  if (!encoded.error.empty()) return fail(encoded.error);

  std::filesystem::path target(path);
  std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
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
  if (fsync(fd) != 0) return abandon(std::generic_category().message(errno));
  if (close(fd) != 0) {
    unlink(tempName.data());
    return fail(std::generic_category().message(errno));
  }
  if (std::rename(tempName.data(), path.c_str()) != 0) {
    std::string reason = std::generic_category().message(errno);
    unlink(tempName.data());
    return fail(reason);
  }
  return std::nullopt;
}

}  // namespace services
