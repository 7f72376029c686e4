#pragma once
// Where the entries of a zip archive keep their packed bytes. libzip reads and checks an archive's directory
// but does not say where an entry's bytes start; with the spans, entries are inflated straight from the
// archive's bytes, by any number of threads at once, and digests can be taken of the packed bytes themselves.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace services {

struct ZipArchiveCloser {
  void operator()(zip* archive) const;
};
using ZipArchive = std::unique_ptr<zip, ZipArchiveCloser>;

// An archive read over bytes that outlive it, its directory checked against the entries' own headers; null
// with `reason` set when they are no readable zip.
ZipArchive openZipArchive(std::string_view bytes, std::string& reason);

// One entry's packed bytes: where they start in the archive, how many there are, and whether they are
// deflated or stored as they are.
struct ZipSpan {
  uint64_t offset = 0;
  uint64_t storedSize = 0;
  bool deflated = false;

  std::string_view of(std::string_view archive) const { return archive.substr(offset, storedSize); }
};

// One entry of the directory: its name as stored, the size it inflates to, and its packed bytes.
struct ZipEntry {
  std::string name;
  uint64_t size = 0;
  ZipSpan span;
};

// Every entry of `archive`, opened by libzip over `bytes`, in directory order. The directory is walked as
// libzip found it, and every record must name the entry libzip names at that place with the same sizes;
// otherwise, or for an entry that is encrypted or packed other than by deflating or storing, nothing, with
// `reason` set.
std::optional<std::vector<ZipEntry>> zipEntries(std::string_view bytes, zip* archive, std::string& reason);

}  // namespace services
