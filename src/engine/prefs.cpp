/*
 * Keeps typed key-value settings in memory and saves them to a checksummed file, with the previous
 * file kept as a copy. Setters and deletions change only the map in memory; flush turns it into
 * bytes and swaps them in by renaming a finished temporary file, and load parses the file or falls
 * back to the copy. What load learns steers the next flush: whether the main file was readable
 * decides if it may replace the copy, and files of a newer format are renamed aside before
 * anything is written. With no file path, a second map in memory plays the part of the disk.
 */
#include "engine/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kMagic = "citydrive-prefs\n";
constexpr std::string_view kFormatTag = "format ";
constexpr std::string_view kCountTag = "count ";
constexpr std::string_view kChecksumTag = "crc32 ";
constexpr uint64_t kFormat = 1;
// Tag, eight hex digits and a newline, 6 + 8 + 1 = 15 bytes. Because the length is fixed, parse
// can find the checksum by counting back from the end of the file.
constexpr size_t kTrailerSize = kChecksumTag.size() + 8 + 1;
// Temporary names are "<file>.tmp-" and six random characters.
constexpr const char* kTemporaryInfix = ".tmp-";

// Entry i is the remainder of byte i after eight shifts of the reflected CRC-32 polynomial. For i
// = 128, seven shifts bring the bit down to 1 and the eighth yields 0xEDB88320 itself.
constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr auto kCrcTable = makeCrcTable();

// Standard CRC-32: the register starts with all bits set and is inverted at the end, so empty
// input gives 0. A change here makes existing files fail their checksum.
uint32_t crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Writes the highest four bits first and keeps leading zeros, so 255 becomes "000000ff".
// Reader::hex8 accepts just this form, lower case included.
void appendHex8(std::string& out, uint32_t v) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kDigits[(v >> shift) & 0xFu]);
}

template <class Int>
void appendNumber(std::string& out, Int v) {
  // The longest 64-bit integer takes 20 characters, so to_chars cannot run out of room and its
  // error code needs no check.
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  out.append(buf, end);
}

std::string systemError(std::string_view what) {
  // errno is read before the message is built, since later library calls may change it. For the
  // same reason callers build the message before they close or unlink anything.
  int e = errno;
  return std::string(what) + ": " + std::system_category().message(e);
}

// Strict reader of the file format: every field must be exactly where the writer puts it.
class Reader {
 public:
  explicit Reader(std::string_view data, size_t pos = 0) : data_(data), pos_(pos) {}

  size_t pos() const { return pos_; }
  bool atEnd() const { return pos_ == data_.size(); }

  bool literal(std::string_view s) {
    // Near the end substr returns fewer characters and the comparison fails, so a cut-off file is
    // a mismatch and not an overrun. The position moves only on a match, which lets pos_ never
    // pass the end.
    if (data_.substr(pos_, s.size()) != s) return false;
    pos_ += s.size();
    return true;
  }

  template <class Int>
  std::optional<Int> number(char terminator) {
    Int v{};
    auto [end, ec] = std::from_chars(data_.data() + pos_, data_.data() + data_.size(), v);
    // A value too large for Int fails here as well as text without digits. For unsigned types a
    // minus sign is refused too, so a length can never be negative.
    if (ec != std::errc() || end == data_.data() + pos_) return std::nullopt;
    pos_ = static_cast<size_t>(end - data_.data());
    if (!literal(std::string_view(&terminator, 1))) return std::nullopt;
    return v;
  }

  std::optional<uint32_t> hex8(char terminator) {
    // Eight digits and the terminator must remain, hence 9.
    if (data_.size() - pos_ < 9) return std::nullopt;
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
      char c = data_[pos_ + static_cast<size_t>(i)];
      uint32_t d;
      if (c >= '0' && c <= '9') {
        d = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        d = static_cast<uint32_t>(c - 'a' + 10);
      } else {
        return std::nullopt;
      }
      v = v << 4 | d;
    }
    pos_ += 8;
    if (!literal(std::string_view(&terminator, 1))) return std::nullopt;
    return v;
  }

  std::optional<std::string_view> bytes(uint64_t n, char terminator) {
    // Compares with what is left instead of adding n to the position, so a huge length from a
    // damaged file cannot overflow. Equality is refused because the terminator needs one more
    // byte: with 5 bytes left, n may be at most 4.
    if (n >= data_.size() - pos_) return std::nullopt;
    auto s = data_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    if (!literal(std::string_view(&terminator, 1))) return std::nullopt;
    return s;
  }

 private:
  std::string_view data_;
  size_t pos_;
};

// Either values is set, or problem says why not. newerFormat is set only for a format above
// kFormat, and then values is empty.
template <class Map>
struct Parsed {
  std::optional<Map> values;
  std::string problem;
  std::optional<uint64_t> newerFormat;
};

// Checks run from the outside in: magic, format, checksum, then entries. An entry is accepted only
// whole, and one bad entry rejects the file, so callers never see a partly filled map.
template <class Map, class Value>
Parsed<Map> parse(std::string_view data) {
  if (data.empty()) return {std::nullopt, "the file is empty", std::nullopt};
  Reader header(data);
  if (!header.literal(kMagic)) return {std::nullopt, "not a preferences file", std::nullopt};
  std::optional<uint64_t> format;
  if (header.literal(kFormatTag)) format = header.number<uint64_t>('\n');
  if (!format) return {std::nullopt, "the header is damaged", std::nullopt};
  // Checked before the checksum: a newer format may well sum differently.
  if (*format > kFormat)
    return {std::nullopt, "format " + std::to_string(*format) + " is newer than this game reads", *format};
  if (*format != kFormat) return {std::nullopt, "unknown format " + std::to_string(*format), std::nullopt};

  // Makes sure the trailer does not overlap the header. The body is then at least as long as the
  // header, which keeps the start position of the entry reader within it.
  if (data.size() < header.pos() + kTrailerSize) return {std::nullopt, "the file is truncated", std::nullopt};
  std::string_view body = data.substr(0, data.size() - kTrailerSize);
  Reader trailer(data, body.size());
  if (!trailer.literal(kChecksumTag)) return {std::nullopt, "the file is truncated", std::nullopt};
  std::optional<uint32_t> sum = trailer.hex8('\n');
  if (!sum) return {std::nullopt, "the checksum line is damaged", std::nullopt};
  // The sum covers everything before the trailer, magic and header included, just as serialize
  // computes it.
  if (*sum != crc32(body)) return {std::nullopt, "the checksum does not match", std::nullopt};

  Reader r(body, header.pos());
  std::optional<uint64_t> count;
  if (r.literal(kCountTag)) count = r.number<uint64_t>('\n');
  if (!count) return {std::nullopt, "the entry count is damaged", std::nullopt};
  Map values;
  // A count that is far too large costs nothing: the first absent entry fails to parse and ends
  // the loop.
  for (uint64_t i = 0; i < *count; ++i) {
    std::string_view type = body.substr(r.pos(), 2);
    // The two characters were just taken from this position, so this always matches and merely
    // steps over them. Whether they name a known type is decided below; an unknown type leaves
    // value empty.
    r.literal(type);
    auto keySize = r.number<uint64_t>(' ');
    // Keys and strings are read by length, so they may themselves contain spaces and newlines.
    auto key = keySize ? r.bytes(*keySize, ' ') : std::nullopt;
    std::optional<Value> value;
    if (key && type == "i ") {
      if (auto v = r.number<int32_t>('\n')) value = *v;
    } else if (key && type == "f ") {
      if (auto v = r.hex8('\n')) value = std::bit_cast<float>(*v);
    } else if (key && type == "s ") {
      auto size = r.number<uint64_t>(' ');
      if (auto v = size ? r.bytes(*size, '\n') : std::nullopt) value = std::string(*v);
    }
    // A value is set only when the key was read, so the key can be dereferenced here. emplace
    // reports false for a key that is already present, which makes a duplicate count as damage.
    // Entries are numbered from 1 in the message.
    if (!value || !values.emplace(std::string(*key), std::move(*value)).second)
      return {std::nullopt, "entry " + std::to_string(i + 1) + " is damaged", std::nullopt};
  }
  if (!r.atEnd()) return {std::nullopt, "the file holds more than its entries", std::nullopt};
  return {std::move(values), "", std::nullopt};
}

// Writes what parse reads, and the two must change together. An int 7 under "lap" becomes "i 3 lap
// 7", a float 1.0 under "vol" becomes "f 3 vol 3f800000", and a string "Al" under "name" becomes
// "s 4 name 2 Al", each ending in a newline.
template <class Map>
std::string serialize(const Map& values) {
  std::string out;
  out.reserve(64 + values.size() * 40);
  out += kMagic;
  out += kFormatTag;
  appendNumber(out, kFormat);
  out += '\n';
  out += kCountTag;
  appendNumber(out, values.size());
  out += '\n';
  for (const auto& [key, value] : values) {
    // The letter is picked by the variant's index, so the alternatives must stay in the order int,
    // float, string.
    out += "ifs"[value.index()];
    out += ' ';
    appendNumber(out, key.size());
    out += ' ';
    out += key;
    out += ' ';
    if (auto* i = std::get_if<int32_t>(&value)) {
      appendNumber(out, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      // The bit pattern is stored instead of decimal text, so a float comes back exactly, negative
      // zero included.
      appendHex8(out, std::bit_cast<uint32_t>(*f));
    } else {
      const auto& s = std::get<std::string>(value);
      appendNumber(out, s.size());
      out += ' ';
      out += s;
    }
    out += '\n';
  }
  // Must be taken before the tag is appended, because the reader sums only the bytes ahead of it.
  uint32_t sum = crc32(out);
  out += kChecksumTag;
  appendHex8(out, sum);
  out += '\n';
  return out;
}

// bytes is set whenever the whole file was read, even if it was empty; otherwise problem tells
// why. missing separates a file that does not exist from one that could not be opened or read.
struct FileContent {
  bool missing = false;
  std::optional<std::string> bytes;
  std::string problem;
};

FileContent readWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {true, std::nullopt, "the file is missing"};
    return {false, std::nullopt, systemError("it cannot be opened")};
  }
  std::string bytes;
  struct stat st {};
  // The size only reserves memory. The loop below reads until end of file, so a failed fstat or a
  // size that changes meanwhile does no harm.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string problem = systemError("it cannot be read");
      ::close(fd);
      return {false, std::nullopt, problem};
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return {false, std::move(bytes), ""};
}

// write may take only part of the data, so the written part is dropped from the view and the rest
// is tried again. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

Prefs::Prefs(Log& log, std::filesystem::path file) : log_(log), file_(std::move(file)) {}

// Replaces everything in memory, unsaved changes included. Returns false only when neither file
// gives values and at least one of them exists; two missing files are a normal first start with
// empty preferences.
bool Prefs::load() {
  if (file_.empty()) {
    values_ = flushed_;
    return true;
  }
  values_.clear();
  // Stays false unless the main file itself parses. After a load from the copy, the next flush
  // therefore leaves that copy alone instead of overwriting it with the unusable main file.
  fileIsGood_ = false;
  newerFormats_.clear();
  removeStaleTemporaries();
  const std::string mainPath = file_.string();
  const std::string copyPath = mainPath + ".bak";

  struct Attempt {
    bool missing = false;
    std::optional<Map> values;
    std::string problem;
  };
  // Reads and parses one file. A newer format is noted for the next flush to move aside and
  // otherwise counts as unusable, so the main file's failure leads on to the copy.
  auto attempt = [&](const std::string& path) {
    FileContent content = readWholeFile(path);
    if (!content.bytes) return Attempt{content.missing, std::nullopt, content.problem};
    Parsed<Map> parsed = parse<Map, Value>(*content.bytes);
    if (parsed.newerFormat) {
      log_.error("Preferences file '" + path + "' has format " + std::to_string(*parsed.newerFormat) +
                 ", newer than the format " + std::to_string(kFormat) +
                 " this game reads; it is left unread");
      newerFormats_.emplace_back(path, *parsed.newerFormat);
    }
    return Attempt{false, std::move(parsed.values), parsed.problem};
  };

  Attempt main = attempt(mainPath);
  if (main.values) {
    values_ = std::move(*main.values);
    fileIsGood_ = true;
    // The next flushes rotate the copy away, so a copy that a newer build wrote must be noticed too.
    if (FileContent copy = readWholeFile(copyPath); copy.bytes) {
      if (auto newer = parse<Map, Value>(*copy.bytes).newerFormat)
        newerFormats_.emplace_back(copyPath, *newer);
    }
    return true;
  }
  Attempt copy = attempt(copyPath);
  if (main.missing && copy.missing) return true;
  if (copy.values) {
    values_ = std::move(*copy.values);
    log_.warning("Preferences file '" + mainPath + "' cannot be used (" + main.problem +
                 "); loaded the previous copy '" + copyPath + "'");
    return true;
  }
  log_.error("Preferences file '" + mainPath + "' cannot be used (" + main.problem +
             ") and neither can its " + "previous copy '" + copyPath + "' (" + copy.problem +
             "); starting with empty preferences");
  return false;
}

// A key stored under another type counts as absent: getFloat on a value set with setInt returns
// the default, without conversion.
template <class T>
T Prefs::read(std::string_view key, T def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : def;
}

int32_t Prefs::getInt(std::string_view key, int32_t def) const {
  return read<int32_t>(key, def);
}

float Prefs::getFloat(std::string_view key, float def) const {
  return read<float>(key, def);
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
  return read<std::string>(key, std::string(def));
}

// Setting an existing key replaces its value and may change its type. Nothing reaches the file
// until flush.
void Prefs::write(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void Prefs::setInt(std::string_view key, int32_t value) {
  write(key, value);
}

void Prefs::setFloat(std::string_view key, float value) {
  write(key, value);
}

void Prefs::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

bool Prefs::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Prefs::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void Prefs::deleteAll() {
  values_.clear();
}

// On failure the values stay in memory, so a later flush can try again.
bool Prefs::flush() {
  if (file_.empty()) {
    flushed_ = values_;
    return true;
  }
  std::string problem = writeFile(serialize(values_));
  if (!problem.empty()) {
    log_.error("Preferences could not be saved to '" + file_.string() + "': " + problem);
    return false;
  }
  // The main file now holds what was just written, so the next flush may keep it as the previous
  // copy.
  fileIsGood_ = true;
  return true;
}

// Goes back to the last saved state by loading again, which also works out anew whether the main
// file is good and which files have a newer format.
void Prefs::discardUnsaved() {
  load();
}

// Returns an empty string on success, else the reason. The order matters: the new bytes are
// written and synced under a temporary name before the target is touched, so a failure or crash
// while writing leaves the old file whole.
std::string Prefs::writeFile(const std::string& bytes) {
  if (std::string problem = keepNewerFormatsAside(); !problem.empty()) return problem;
  const std::string target = file_.string();
  // A name of this flush's own (created 0600): whatever another run left under a fixed name cannot block
  // saving.
  std::string temp = target + kTemporaryInfix + "XXXXXX";
  // mkostemp replaces the six X characters in place, so temp holds the real name afterwards. The
  // file lies beside the target because rename cannot move between file systems.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return systemError("creating a temporary file beside '" + target + "'");
  std::string problem;
  if (!writeAll(fd, bytes)) {
    problem = systemError("writing '" + temp + "'");
  } else if (::fsync(fd) != 0) {
    problem = systemError("syncing '" + temp + "'");
  }
  // The descriptor is closed on every path, but an earlier write or sync error is the one
  // reported.
  if (::close(fd) != 0 && problem.empty()) problem = systemError("closing '" + temp + "'");
  if (!problem.empty()) {
    ::unlink(temp.c_str());
    return problem;
  }

  // Failing to keep a copy is only a warning, since saving the current values matters more.
  if (fileIsGood_) {
    if (std::string why = keepPreviousCopy(); !why.empty())
      log_.warning("The previous copy of the preferences could not be kept: " + why);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    problem = systemError("replacing '" + target + "'");
    ::unlink(temp.c_str());
    return problem;
  }

  // The rename is durable only once the directory entry is.
  std::filesystem::path dir = file_.parent_path();
  if (dir.empty()) dir = ".";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return systemError("opening the folder '" + dir.string() + "'");
  // EINVAL: the file system cannot sync a folder, and there is nothing more to be done.
  if (::fsync(dirFd) != 0 && errno != EINVAL)
    problem = systemError("syncing the folder '" + dir.string() + "'");
  ::close(dirFd);
  return problem;
}

std::string Prefs::keepPreviousCopy() {
  const std::string target = file_.string();
  const std::string copy = target + ".bak";
  // A second name for the current file, moved over the old copy in one step, so that at every moment both the
  // file and its copy are whole.
  std::string staged = copy + kTemporaryInfix + "XXXXXX";
  // Creating the file serves to find an unused name. It is removed again at once, because link
  // refuses a name that exists.
  int fd = ::mkostemp(staged.data(), O_CLOEXEC);
  if (fd < 0) return systemError("creating a temporary name beside '" + copy + "'");
  ::close(fd);
  ::unlink(staged.c_str());
  if (::link(target.c_str(), staged.c_str()) == 0) {
    if (::rename(staged.c_str(), copy.c_str()) == 0) return "";
    std::string problem = systemError("replacing '" + copy + "'");
    ::unlink(staged.c_str());
    return problem;
  }
  // errno still comes from link here. With no current file there is nothing to keep.
  if (errno == ENOENT) return "";
  // No hard links here: move the file aside instead; until the new one is renamed in, load takes the copy.
  if (::rename(target.c_str(), copy.c_str()) != 0) return systemError("replacing '" + copy + "'");
  return "";
}

// Works from the back of the list and drops an entry only once its file is dealt with, so after a
// failure the remaining files are tried again at the next flush. The flush stops on such a failure
// and overwrites nothing.
std::string Prefs::keepNewerFormatsAside() {
  while (!newerFormats_.empty()) {
    const auto& [path, format] = newerFormats_.back();
    // For format 3 a file "p" becomes "p.format3"; if that name is taken, "p.format3-2" is tried,
    // then "p.format3-3", so files set aside earlier are not overwritten.
    std::string aside = path + ".format" + std::to_string(format);
    std::error_code ec;
    for (int n = 2;
         std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
      aside = path + ".format" + std::to_string(format) + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT)
      return systemError("keeping the newer file '" + path + "' aside");
    log_.warning("Preferences file '" + path + "' has format " + std::to_string(format) +
                 ", which a newer version of the game wrote; it is kept as '" + aside +
                 "' and this game saves beside it");
    // path and format refer into this last element, so it may be removed only after their final
    // use.
    newerFormats_.pop_back();
  }
  return "";
}

void Prefs::removeStaleTemporaries() const {
  // Left by a run that was killed during a flush; a name of this pattern is never anything else.
  std::error_code ec;
  std::filesystem::path dir = file_.parent_path();
  if (dir.empty()) dir = ".";
  const std::string base = file_.filename().string();
  // One prefix for the temporary files of writeFile, one for the staged names of keepPreviousCopy.
  // The loop below also demands exactly six more characters, the length mkostemp fills in.
  const std::string prefixes[] = {base + kTemporaryInfix, base + ".bak" + kTemporaryInfix};
  // The fixed names that earlier builds used.
  const std::string older[] = {base + ".tmp", base + ".bak.tmp"};
  // Errors go to ec instead of being thrown; a folder that does not exist or cannot be read simply
  // ends the cleanup, and loading goes on.
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    bool stale = std::find(std::begin(older), std::end(older), name) != std::end(older);
    for (const std::string& prefix : prefixes)
      stale = stale || (name.size() == prefix.size() + 6 && name.starts_with(prefix));
    std::error_code typeError;
    if (stale && it->is_regular_file(typeError)) ::unlink(it->path().c_str());
  }
}

}  // namespace engine
