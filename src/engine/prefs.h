#pragma once
// The game's saved state: a flat map from key to one int, float or string, kept in memory and written to one
// file on flush. A read names its type; a key that is absent or holds another type yields the caller's
// default.
//
// The file is replaced atomically (a temporary file of its own name per flush, sync, rename, sync of the
// directory), and the copy it replaces stays beside it as "<file>.bak" so that a damaged file still loads the
// generation before it. A file of a newer format than this game reads belongs to a newer build: before the
// first write it is kept aside as "<its name>.format<N>", never overwritten. The file carries a format number
// and a CRC-32, so damage is detected rather than misread:
//
//   citydrive-prefs
//   format 1
//   count <entries>
//   i <key length> <key> <decimal value>
//   f <key length> <key> <IEEE-754 bits, 8 hex digits>
//   s <key length> <key> <value length> <value bytes>
//   crc32 <CRC-32 of every byte before this line, 8 hex digits>
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log.h"

namespace engine {

class Prefs {
 public:
  // An empty path keeps the store in memory only; flush then just marks what discardUnsaved returns to.
  Prefs(Log& log, std::filesystem::path file);

  // Replaces the store with the file's content, or that of the previous copy when the file cannot be used.
  // False when neither could be used and the store starts empty (an error line says why); a missing file with
  // no previous copy is a fresh install, not a failure.
  bool load();

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;

  // A write replaces the key's value and its type; it reaches the file at the next flush.
  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // False, with one error line, when the file could not be written; the values stay in memory either way.
  bool flush();

  // Test hook for a killed process: drops every change since the last flush by reading the file again.
  void discardUnsaved();

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;

  template <class T>
  T read(std::string_view key, T def) const;
  void write(std::string_view key, Value value);
  // Empty on success, else what failed.
  std::string writeFile(const std::string& bytes);
  // Empty on success, else why the copy could not be kept.
  std::string keepPreviousCopy();
  // Empty on success, else why a newer-format file could not be moved out of the way.
  std::string keepNewerFormatsAside();
  void removeStaleTemporaries() const;

  Log& log_;
  std::filesystem::path file_;
  Map values_;
  Map flushed_;  // the memory-only store's last flush
  // Whether the file on disk is known to be whole, and so worth keeping as the previous copy.
  bool fileIsGood_ = false;
  // Files that load found in a newer format, with that format, still to be moved aside before a write.
  std::vector<std::pair<std::string, uint64_t>> newerFormats_;
};

}  // namespace engine
