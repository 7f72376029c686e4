#pragma once
// Draws the adverts over the game: banners along the window's top or bottom edge and a full-screen advert
// with the seconds it still plays and a close button.
#include <imgui.h>

#include "desktop/ui_fonts.h"
#include "desktop/window_runner.h"

namespace desktop {

class AdRenderer {
 public:
  explicit AdRenderer(const UiFonts& fonts) : fonts_(fonts) {}
  // Call between ImGui::NewFrame() and ImGui::Render(). True when the player pressed the full-screen advert's
  // close button this frame.
  bool draw(const AdOverlay& ads, ImVec2 display);

 private:
  void centredText(ImDrawList& dl, const std::string& s, float pixels, ImVec2 centre, ImU32 color);
  const UiFonts& fonts_;
};

}  // namespace desktop
