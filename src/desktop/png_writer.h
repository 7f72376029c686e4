#pragma once
// Writes a screenshot as an 8-bit RGB PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

class PngWriter {
 public:
  // `rgb` holds `height` rows of `width` pixels, top row first. False, with the reason in `error`, when the
  // file cannot be written.
  static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                    std::string& error);
};

}  // namespace desktop
