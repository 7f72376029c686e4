/*
 * Builds the font atlas and picks faces from it. load() registers the faces and reserves a
 * rectangle for the password dot, builds the atlas so that the rectangle gets its position, then
 * paints the dot straight into the texture's pixels. forSize() relies on sizes_ being non-empty
 * and in ascending order, so load() has to run first and kSizes has to stay sorted.
 */
#include "desktop/ui_fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace desktop {

namespace {
constexpr float kSizes[] = {16, 32, 64};
constexpr float kPasswordSize = 32;
// Basic Latin and Latin-1, and the up and down triangles of the gear shifters.
constexpr ImWchar kTextRanges[] = {0x0020, 0x00FF, 0x25B2, 0x25B2, 0x25BC, 0x25BC, 0};
// Basic Latin and Latin-1 without '*', which the password face draws as a dot instead.
constexpr ImWchar kPasswordRanges[] = {0x0020, 0x0029, 0x002B, 0x00FF, 0};
}  // namespace

std::string UiFonts::defaultFacePath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void UiFonts::load(const std::string& facePath, std::string& warning) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  sizes_.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(facePath, ec)) {
    warning = "the UI font " + facePath + " is missing; using the built-in font";
    // The one built-in face serves every size and the password fields too, where its ordinary
    // asterisk shows.
    ImFont* f = atlas.AddFontDefault();
    sizes_.push_back(f);
    password_ = f;
    atlas.Build();
    return;
  }
  ImFontConfig config;
  config.OversampleH = 2;
  for (float size : kSizes)
    sizes_.push_back(atlas.AddFontFromFileTTF(facePath.c_str(), size, &config, kTextRanges));
  password_ = atlas.AddFontFromFileTTF(facePath.c_str(), kPasswordSize, &config, kPasswordRanges);
  const int dot = 14;
  int rect = atlas.AddCustomRectFontGlyph(password_, '*', dot, dot, dot + 6,
                                          ImVec2(3, std::round(kPasswordSize * 0.62f - dot / 2.0f)));
  atlas.Build();

  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  if (const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(rect); r && r->IsPacked()) {
    float radius = dot / 2.0f;
    for (int y = 0; y < r->Height; ++y) {
      for (int x = 0; x < r->Width; ++x) {
        float dx = static_cast<float>(x) + 0.5f - radius, dy = static_cast<float>(y) + 0.5f - radius;
        // This gives the dot a soft edge one pixel wide: a pixel centre 6.5 from the middle gets
        // coverage 0.5, alpha 127.
        float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        unsigned char* p =
            pixels + (static_cast<size_t>(r->Y + y) * static_cast<size_t>(width) + r->X + x) * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<unsigned char>(coverage * 255);
      }
    }
  }
}

ImFont* UiFonts::forSize(float pixels) const {
  // A request for 20 gets the 32 face; 100 exceeds them all and gets the 64 one.
  for (ImFont* f : sizes_)
    if (f->FontSize >= pixels) return f;
  return sizes_.back();
}

}  // namespace desktop
