#include "services/bundles/bundle.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "engine/parallel.h"

namespace services {

namespace {

// zlib's inflater over one entry at a time.
class Inflater {
 public:
  Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Unpacks one entry's stored bytes in pieces, handing each to `piece`; stops one piece past `expected`
  // bytes, so that a lying archive cannot make the reader go on without end. The number of bytes unpacked,
  // or nothing with `error` set.
  template <class Piece>
  std::optional<uint64_t> unpack(std::string_view archive, const ZipSpan& span, uint64_t expected,
                                 std::string& error, Piece&& piece) {
    const std::string_view stored = span.of(archive);
    if (!span.deflated) {
      // As much as was asked for and a byte more, which is enough to tell that there is more.
      const std::string_view kept = stored.substr(0, expected < stored.size() ? expected + 1 : stored.size());
      if (!kept.empty()) piece(kept);
      return kept.size();
    }
    if (!ready_ || inflateReset(&stream_) != Z_OK) {
      error = "no memory to unpack it";
      return std::nullopt;
    }
    // zlib counts in 32 bits; a bundle is far smaller than that.
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
    stream_.avail_in = static_cast<uInt>(stored.size());
    uint64_t total = 0;
    char buffer[64 * 1024];
    for (;;) {
      stream_.next_out = reinterpret_cast<Bytef*>(buffer);
      stream_.avail_out = sizeof buffer;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      const size_t made = sizeof buffer - stream_.avail_out;
      total += made;
      if (made > 0) piece(std::string_view(buffer, made));
      if (result == Z_STREAM_END || total > expected) return total;
      if (result == Z_OK) continue;
      error = result == Z_BUF_ERROR ? "its packed bytes end early" : "its packed bytes are damaged";
      return std::nullopt;
    }
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

// What is wrong with one entry (its size or its SHA-256 against the manifest), or nothing.
std::string checkEntry(std::string_view archive, const BundleManifestEntry& e, const ZipEntry& inArchive) {
  const ZipSpan& span = inArchive.span;
  if (inArchive.size != e.size) {
    return "entry " + e.path + " has " + std::to_string(inArchive.size) + " bytes, the manifest says " +
           std::to_string(e.size);
  }
  // The packed bytes are what every read inflates, so their digest vouches for the entry.
  if (!e.packedSha256.empty()) {
    if (sha256Hex(span.of(archive)) != e.packedSha256)
      return "entry " + e.path + " does not match its SHA-256";
    return {};
  }
  std::string why;
  Sha256 hash;
  Inflater inflater;
  auto size = inflater.unpack(archive, span, e.size, why, [&](std::string_view p) { hash.add(p); });
  if (!size) return "entry " + e.path + " cannot be read (" + why + ")";
  if (*size != e.size) {
    return "entry " + e.path + " has " + (*size > e.size ? "more" : "fewer") + " bytes than the " +
           std::to_string(e.size) + " the manifest says";
  }
  if (hash.hex() != e.sha256) return "entry " + e.path + " does not match its SHA-256";
  return {};
}

struct EntryCheck {
  const BundleManifestEntry* listed;
  const ZipEntry* inArchive;
};

// Checks every entry, spread over a few threads. The fault reported is that of the first listed entry that
// has one, so the message does not depend on which thread came first.
std::string checkEntries(std::string_view archive, const std::vector<EntryCheck>& checks) {
  // What each check reads: the packed bytes of an entry with a packed digest, or all it inflates to.
  auto work = [](const EntryCheck& c) {
    return c.listed->packedSha256.empty() ? c.listed->size : c.inArchive->span.storedSize;
  };
  uint64_t total = 0;
  for (const auto& c : checks) total += work(c);
  // The largest first, so that no thread is left with a big entry at the end.
  std::vector<size_t> order(checks.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return work(checks[a]) > work(checks[b]); });
  std::vector<std::string> faults(checks.size());
  engine::forEachOnThreads(checks.size(), engine::threadsFor(total, size_t{512} << 10), [&](size_t k) {
    const EntryCheck& c = checks[order[k]];
    faults[order[k]] = checkEntry(archive, *c.listed, *c.inArchive);
  });
  for (auto& fault : faults)
    if (!fault.empty()) return fault;
  return {};
}

std::optional<std::string> unpackEntry(std::string_view archive, const ZipSpan& span, uint64_t expected,
                                       std::string& error) {
  std::string out;
  // A manifest's limit is far above what it holds.
  out.reserve(std::min(expected, uint64_t{1} << 20));
  Inflater inflater;
  if (!inflater.unpack(archive, span, expected, error, [&](std::string_view p) { out.append(p); }))
    return std::nullopt;
  return out;
}

}  // namespace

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
  std::vector<uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return fail("cannot read the file");
  return readBytes(path, std::move(bytes));
}

BundleRead Bundle::readBytes(std::string sourceName, std::string_view bytes) {
  return readBytes(std::move(sourceName), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

BundleRead Bundle::readBytes(std::string sourceName, std::vector<uint8_t> bytes) {
  return readBytes(std::move(sourceName), std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
}

BundleRead Bundle::readBytes(std::string sourceName, std::shared_ptr<const std::vector<uint8_t>> bytes) {
  auto fail = [&](const std::string& reason) {
    return BundleRead{nullptr, "Cannot open bundle " + sourceName + ": " + reason};
  };

  // libzip takes zero bytes for an archive with nothing in it.
  if (!bytes || bytes->empty()) return fail("empty file");
  if (bytes->size() > BundleManifest::kMaxContentBytes) return fail("file is larger than a bundle may be");
  std::shared_ptr<Bundle> bundle(new Bundle());
  bundle->archive_ = std::move(bytes);
  std::string reason;
  const std::string_view held = bundle->archive();
  ZipArchive archive = openZipArchive(held, reason);
  if (!archive) return fail(reason);

  auto listedInArchive = zipEntries(held, archive.get(), reason);
  if (!listedInArchive) return fail(reason);
  // Everything else comes from the archive's bytes.
  archive.reset();

  std::map<std::string_view, const ZipEntry*, std::less<>> byName;
  for (const ZipEntry& entry : *listedInArchive) {
    // Folder records that general zip tools add carry nothing.
    if (entry.name.ends_with('/') && entry.size == 0) continue;
    if (!byName.emplace(entry.name, &entry).second)
      return fail("archive holds " + printableText(entry.name) + " twice");
  }

  auto manifestAt = byName.find(BundleManifest::kFileName);
  if (manifestAt == byName.end()) return fail("no manifest.json");
  std::string why;
  auto manifestText = unpackEntry(held, manifestAt->second->span, BundleManifest::kMaxManifestBytes, why);
  if (!manifestText) return fail("manifest.json cannot be read (" + why + ")");
  if (manifestText->size() > BundleManifest::kMaxManifestBytes) return fail("manifest.json is too large");
  auto manifest = BundleManifest::parse(*manifestText, why);
  if (!manifest) return fail(why);

  std::set<std::string, std::less<>> listed;
  for (const auto& e : manifest->entries) listed.insert(e.path);
  for (const auto& [name, entry] : byName) {
    if (name != BundleManifest::kFileName && !listed.contains(name)) {
      return fail("archive holds " + printableText(name) + ", which the manifest does not list");
    }
  }

  // Every entry is checked against the manifest, by its packed bytes or by all it inflates to.
  std::vector<EntryCheck> checks;
  checks.reserve(manifest->entries.size());
  for (const auto& e : manifest->entries) {
    auto at = byName.find(e.path);
    if (at == byName.end()) return fail("entry " + e.path + " is missing");
    checks.push_back({&e, at->second});
  }
  std::string failed = checkEntries(held, checks);
  if (!failed.empty()) return fail(failed);
  for (const EntryCheck& c : checks) {
    bundle->names_.push_back(c.listed->path);
    bundle->entries_.emplace(c.listed->path, Entry{c.inArchive->span, c.listed->size});
  }
  bundle->source_ = std::move(sourceName);
  bundle->kind_ = manifest->kind;
  return BundleRead{std::move(bundle), {}};
}

std::optional<std::string> Bundle::read(std::string_view entry) const {
  auto it = entries_.find(entry);
  if (it == entries_.end()) return std::nullopt;
  std::string reason;
  auto text = unpackEntry(archive(), it->second.span, it->second.size, reason);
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
