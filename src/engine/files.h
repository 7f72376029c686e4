#pragma once
// The game's files: its persistent data directory and the few file operations the game needs. A failed
// delete or write raises, which ends the calling step (the world logs it).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Files {
 public:
  explicit Files(std::string dataDir) : dataDir_(std::move(dataDir)) {}
  const std::string& persistentDataPath() const { return dataDir_; }

  static std::string join(std::string_view dir, std::string_view name);
  static bool exists(const std::string& path);
  // Deleting a file that is not there does nothing.
  static void remove(const std::string& path);
  // Creates or replaces the file. The bytes go to a temporary file beside it first, which is then renamed
  // over it, so a killed process never leaves a partial file under the real name. They are not forced to the
  // disk: after a power cut the file may be missing or damaged, which suits what is written here (downloaded
  // bundles, checked at every opening and downloaded again when they fail) and keeps a first start from
  // waiting on the disk.
  static void writeAllBytes(const std::string& path, std::span<const uint8_t> bytes);
  // The two halves of writeAllBytes, for a file that is written ahead of the moment it is to replace the old
  // one: the bytes go to the temporary file beside `path`, and later that file is renamed over `path`. Each
  // removes the temporary file when it fails.
  static void writeBeside(const std::string& path, std::span<const uint8_t> bytes);
  static void putInPlace(const std::string& path);
  // The temporary file beside `path`.
  static std::string besidePath(const std::string& path) { return path + ".part"; }

 private:
  std::string dataDir_;
};

}  // namespace engine
