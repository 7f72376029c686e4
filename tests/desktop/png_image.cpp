/*
 * Decodes a PNG with libpng's simplified API into one packed array of RGB bytes, row by row from
 * the top, and measures colours in it. load() has to succeed before at() is used. It sets the size
 * last, so an image that never loaded stays 0 by 0 and its measurements find no pixels.
 */
#include "desktop/png_image.h"

#include <png.h>

#include <cstdlib>
#include <unordered_set>

namespace desktoptest {

bool PngImage::load(const std::string& path, std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    why = path + ": " + image.message;
    return false;
  }
  // Makes libpng convert whatever the file holds to three bytes a pixel; the buffer size below is
  // worked out from this format.
  image.format = PNG_FORMAT_RGB;
  rgb_.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb_.data(), 0, nullptr)) {
    why = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  width_ = static_cast<int>(image.width);
  height_ = static_cast<int>(image.height);
  return true;
}

Rgb PngImage::at(int x, int y) const {
  // No bounds check: callers keep x and y inside the picture. In a 1280 wide image, (10, 2) starts
  // at byte (2 * 1280 + 10) * 3 = 7710.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
  return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

Rgb PngImage::mean(engine::Rect r) const {
  long sum[3] = {0, 0, 0};
  long n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < height_; ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < width_; ++x) {
      Rgb c = at(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      ++n;
    }
  }
  // A rectangle with no pixel in the picture gives black instead of a division by zero.
  if (n == 0) return {};
  return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

size_t PngImage::distinctColours() const {
  std::unordered_set<uint32_t> seen;
  // Packs each pixel into one number, so (255, 128, 0) becomes 0xFF8000 and equal colours meet in
  // the set.
  for (size_t i = 0; i + 2 < rgb_.size(); i += 3)
    seen.insert(static_cast<uint32_t>(rgb_[i]) << 16 | static_cast<uint32_t>(rgb_[i + 1]) << 8 | rgb_[i + 2]);
  return seen.size();
}

int difference(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace desktoptest
