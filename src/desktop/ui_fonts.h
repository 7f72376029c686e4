#pragma once
// The UI's typeface in ImGui's font atlas: a few pixel sizes of one face (a label uses the nearest size at or
// above its own, scaled down, which keeps large titles sharp), and a password face whose '*' glyph is a round
// dot, since ImGui draws that glyph for every character of a password field.
#include <string>
#include <vector>

#include <imgui.h>

namespace desktop {

class UiFonts {
 public:
  // Fills the atlas of the current ImGui context. Without the face file the UI falls back to ImGui's built-in
  // font, and `warning` says so.
  void load(const std::string& facePath, std::string& warning);
  ImFont* forSize(float pixels) const;
  ImFont* password() const { return password_; }

  static std::string defaultFacePath();

 private:
  std::vector<ImFont*> sizes_;
  ImFont* password_ = nullptr;
};

}  // namespace desktop
