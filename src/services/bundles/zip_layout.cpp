/*
 * Finds where the packed bytes of zip entries lie by reading the archive's directory straight from
 * the buffer, with libzip opened over the same buffer as a second opinion. A caller opens the
 * archive first and passes that handle on with the same bytes; the walk then goes from the end
 * record to the directory records and from each of those to its local header. One bad or
 * disagreeing record gives up the whole list, so a caller never gets part of one.
 */
#include "services/bundles/zip_layout.h"

#include <zip.h>

#include <algorithm>

#include "services/bundles/bundle_manifest.h"

namespace services {

namespace {

// Does no bounds check itself: callers make sure that `at + width` lies inside `bytes`. Starts at
// the highest byte, so 50 4b with width 2 gives 0x4b50.
uint64_t littleEndian(std::string_view bytes, uint64_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

void ZipArchiveCloser::operator()(zip* archive) const {
  zip_discard(archive);
}

ZipArchive openZipArchive(std::string_view bytes, std::string& reason) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  // libzip only reads through this source; the buffer is never written.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  if (!source) {
    reason = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return nullptr;
  }
  // On success the archive takes over the source, which still points into the caller's bytes;
  // zip_discard later frees both. On failure the source stays ours and is freed below.
  ZipArchive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
  if (!archive) {
    reason = zip_error_code_zip(&zipError) == ZIP_ER_NOZIP
                 ? "not a zip archive"
                 : "not a readable zip archive (" + std::string(zip_error_strerror(&zipError)) + ")";
    zip_source_free(source);
  }
  zip_error_fini(&zipError);
  return archive;
}

std::optional<std::vector<ZipEntry>> zipEntries(std::string_view bytes, zip* archive, std::string& reason) {
  auto fail = [&](const std::string& why) {
    reason = "not a readable zip archive (" + why + ")";
    return std::nullopt;
  };
  const uint64_t size = bytes.size();
  // Compares by subtracting, since `at + length` could wrap for a huge 64-bit offset and seem to
  // fit.
  auto fits = [&](uint64_t at, uint64_t length) { return at <= size && length <= size - at; };
  auto u16 = [&](uint64_t at) { return littleEndian(bytes, at, 2); };
  auto u32 = [&](uint64_t at) { return littleEndian(bytes, at, 4); };
  auto u64 = [&](uint64_t at) { return littleEndian(bytes, at, 8); };

  // The end record: the last one whose comment reaches exactly to the end of the file.
  constexpr uint64_t kEndBytes = 22;
  if (size < kEndBytes) return fail("no end of central directory");
  std::optional<uint64_t> end;
  // Steps back from the last place an end record fits. In a 100-byte file without a comment that
  // is 78, as 78 + 22 + 0 == 100. The stop at 0 keeps the unsigned counter from wrapping; the
  // other limit is the longest comment 16 bits can state.
  for (uint64_t at = size - kEndBytes;; --at) {
    if (u32(at) == 0x06054b50 && at + kEndBytes + u16(at + 20) == size) {
      end = at;
      break;
    }
    if (at == 0 || size - at > kEndBytes + 0xffff) break;
  }
  if (!end) return fail("no end of central directory");
  uint64_t count = u16(*end + 10);
  uint64_t directory = u32(*end + 16);
  if (count == 0xffff || directory == 0xffffffff) {
    // A 64-bit archive: the locator just before the end record points at the larger end record.
    if (*end < 20 || u32(*end - 20) != 0x07064b50) return fail("no 64-bit end record");
    // The locator is 20 bytes long and holds the offset 8 bytes in, hence 12 before the end
    // record.
    uint64_t end64 = u64(*end - 12);
    if (!fits(end64, 56) || u32(end64) != 0x06064b50) return fail("no 64-bit end record");
    count = u64(end64 + 32);
    directory = u64(end64 + 48);
  }
  // Must come before the reserve below, so that a count made up in the file cannot ask for a huge
  // allocation.
  if (count != static_cast<uint64_t>(zip_get_num_entries(archive, 0)))
    return fail("the directory counts its entries differently");

  std::vector<ZipEntry> entries;
  entries.reserve(count);
  uint64_t at = directory;
  for (uint64_t i = 0; i < count; ++i) {
    if (!fits(at, 46) || u32(at) != 0x02014b50) return fail("directory record " + std::to_string(i));
    const uint64_t flags = u16(at + 8), method = u16(at + 10), nameLength = u16(at + 28),
                   extraLength = u16(at + 30), commentLength = u16(at + 32);
    uint64_t stored = u32(at + 20), unpacked = u32(at + 24), local = u32(at + 42);
    if (!fits(at + 46, nameLength + extraLength + commentLength))
      return fail("directory record " + std::to_string(i));
    const std::string_view name = bytes.substr(at + 46, nameLength);
    // Sizes and the offset that do not fit in 32 bits are in the 64-bit field, in this order.
    if (unpacked == 0xffffffff || stored == 0xffffffff || local == 0xffffffff) {
      uint64_t field = at + 46 + nameLength, fieldsEnd = field + extraLength;
      while (field + 4 <= fieldsEnd && u16(field) != 0x0001) field += 4 + u16(field + 2);
      if (field + 4 > fieldsEnd) return fail("directory record " + std::to_string(i));
      uint64_t next = field + 4, valuesEnd = std::min(fieldsEnd, next + u16(field + 2));
      // Only values that overflowed their 32-bit place are present. If just `stored` did,
      // `unpacked` is skipped and `stored` takes the first 8 bytes.
      for (uint64_t* value : {&unpacked, &stored, &local}) {
        if (*value != 0xffffffff) continue;
        if (next + 8 > valuesEnd) return fail("directory record " + std::to_string(i));
        *value = u64(next);
        next += 8;
      }
    }
    const char* known = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
    zip_stat_t st;
    // `known` ends at its first zero byte, so a stored name with a zero byte inside compares
    // unequal and is refused.
    if (!known || name != known || zip_stat_index(archive, i, 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_COMP_SIZE) || st.comp_size != stored || !(st.valid & ZIP_STAT_SIZE) ||
        st.size != unpacked) {
      return fail("the directory does not agree with itself");
    }
    if (flags & 0x1) return fail("entry " + printableText(name) + " is encrypted");
    if (method != ZIP_CM_STORE && method != ZIP_CM_DEFLATE)
      return fail("entry " + printableText(name) + " is packed in a way bundles do not use");
    if (!fits(local, 30) || u32(local) != 0x04034b50) return fail("entry " + printableText(name));
    // The local header has its own name and extra lengths, which may differ from the directory's.
    // With the header at 0, a 5-byte name and no extra field, data starts at 35.
    const uint64_t data = local + 30 + u16(local + 26) + u16(local + 28);
    if (!fits(data, stored)) return fail("entry " + printableText(name) + " runs past the end");
    entries.push_back({std::string(name), unpacked, {data, stored, method == ZIP_CM_DEFLATE}});
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

}  // namespace services
