#pragma once
// A place assets are read from: the game's built-in content folder or an open content bundle. Entries are
// named by path inside the source: "scenes/<Name>.scene", "templates/<Name>.template",
// "materials/<Name>.material", "shaders/<Name>.shader", "sprites/<Name>.sprite", "clips/<Name>.clip".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Shown in error lines: a folder or a bundle file path.
  virtual const std::string& sourceName() const = 0;
  // Every entry path, in a stable order.
  virtual std::vector<std::string> entryNames() const = 0;
  // Safe to call from several threads at once.
  virtual std::optional<std::string> read(std::string_view entry) const = 0;
};

}  // namespace engine
