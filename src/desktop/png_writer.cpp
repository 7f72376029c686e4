/*
 * Checks the pixel buffer against the stated size, opens the file and passes the rows to libpng.
 * PngWriter::write puts the path in front of whatever reason encode gives.
 */
#include "desktop/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace desktop {

namespace {

// Closes the file on the early returns; write() clears `f` once it has closed the file itself.
struct File {
  FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

// libpng reports errors by longjmp; everything the jump skips is plain data owned above the setjmp.
bool encode(FILE* f, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // A libpng error in any later call lands here again with a non-zero result, so this one branch
  // cleans up for all of them.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "the PNG encoder failed";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool PngWriter::write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                      std::string& error) {
  // The exact match keeps the row pointers in encode inside the buffer: a 2 x 2 image must have 12
  // bytes.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    error = "cannot write " + path + ": the image is empty";
    return false;
  }
  File file;
  file.f = std::fopen(path.c_str(), "wb");
  if (!file.f) {
    error = "cannot write " + path + ": " + std::generic_category().message(errno);
    return false;
  }
  std::string why;
  if (!encode(file.f, width, height, rgb, why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  // Closing flushes the buffered bytes, so a full disk may show only here. The stream is gone even
  // when this fails, hence the reset before returning.
  if (std::fclose(file.f) != 0) {
    file.f = nullptr;
    error = "cannot write " + path + ": " + std::generic_category().message(errno);
    return false;
  }
  file.f = nullptr;
  return true;
}

}  // namespace desktop
