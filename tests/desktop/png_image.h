#pragma once
// A PNG file read back as RGB pixels, with the few measurements the window tests make on screenshots.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace desktoptest {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class PngImage {
 public:
  // False, with libpng's reason in `why`, when the file is missing or not a PNG.
  bool load(const std::string& path, std::string& why);
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const;
  // The mean colour of a rectangle (clipped to the image).
  Rgb mean(engine::Rect r) const;
  // How many pixels of the rectangle pass the test.
  template <class F>
  int count(engine::Rect r, F test) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < height_; ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < width_; ++x)
        if (test(at(x, y))) ++n;
    return n;
  }
  // The number of distinct colours in the whole picture.
  size_t distinctColours() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgb_;
};

// The sum of the channels' absolute differences.
int difference(Rgb a, Rgb b);

}  // namespace desktoptest
