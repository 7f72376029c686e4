/*
 * Draws an AdOverlay's banners and full-screen advert over the game with Dear ImGui and reports a
 * press of the close button. draw must run inside an ImGui frame, as it adds to the foreground
 * draw list and opens a window of its own. Shapes land in the order they are added, so the
 * full-screen panel covers the banners and the close button covers the panel.
 */
#include "desktop/ad_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace desktop {

void AdRenderer::centredText(ImDrawList& dl, const std::string& s, float pixels, ImVec2 centre, ImU32 color) {
  ImFont* font = fonts_.forSize(pixels);
  // The huge width limit and the wrap width of 0 keep the text from being cut or wrapped. A 100 by
  // 20 text centred on (400, 300) starts at (350, 290).
  ImVec2 size = font->CalcTextSizeA(pixels, 1e6f, 0, s.c_str());
  dl.AddText(font, pixels, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2), color, s.c_str());
}

bool AdRenderer::draw(const AdOverlay& ads, ImVec2 display) {
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  // Banner sizes are in the layout's units of a 720-pixel-high screen.
  const float scale = display.y / 720.0f;
  for (const auto& b : ads.banners) {
    // On a 1920 by 1080 display the scale is 1.5, so a 320 by 50 banner becomes 480 by 75 at x
    // 720, with y 1005 at the bottom edge.
    float w = std::min(display.x, b.width * scale), h = b.height * scale;
    float x = (display.x - w) / 2, y = b.top ? 0 : display.y - h;
    dl.AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(245, 240, 225, 240), 4);
    dl.AddRect(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(200, 170, 60, 255), 4, 0, 2);
    dl.AddRectFilled(ImVec2(x + 4, y + 4), ImVec2(x + 4 + 26 * scale, y + 4 + 16 * scale),
                     IM_COL32(200, 170, 60, 255), 2);
    centredText(dl, "Ad", 12 * scale, ImVec2(x + 4 + 13 * scale, y + 4 + 8 * scale),
                IM_COL32(255, 255, 255, 255));
    centredText(dl, b.text, 16 * scale, ImVec2(x + w / 2, y + h / 2), IM_COL32(40, 40, 40, 255));
  }
  if (!ads.fullScreen) return false;

  dl.AddRectFilled(ImVec2(0, 0), display, IM_COL32(10, 12, 20, 235));
  centredText(dl, "Advertisement", 22 * scale, ImVec2(display.x / 2, display.y * 0.3f),
              IM_COL32(200, 170, 60, 255));
  centredText(dl, ads.fullScreenText, 40 * scale, ImVec2(display.x / 2, display.y * 0.45f),
              IM_COL32(255, 255, 255, 255));
  // Rounded up, so 4.2 seconds left reads "Ends in 5 s" and the countdown never shows 0.
  std::string left = ads.secondsLeft > 0
                         ? "Ends in " + std::to_string(static_cast<int>(std::ceil(ads.secondsLeft))) + " s"
                         : "Finished";
  centredText(dl, left, 20 * scale, ImVec2(display.x / 2, display.y * 0.56f), IM_COL32(190, 190, 200, 255));

  // The close button is a real ImGui item, so the pointer path is the same as the game's buttons.
  ImVec2 size(160 * scale, 48 * scale);
  ImVec2 at(display.x - size.x - 24 * scale, 24 * scale);
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(display);
  ImGui::Begin("##advert", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
  ImGui::SetCursorScreenPos(at);
  // The item takes the pointer but paints nothing. IsItemHovered refers to the last item, so it
  // must follow directly; the visible button is drawn afterwards, when its hover colour is known.
  bool pressed = ImGui::InvisibleButton("##close", size);
  bool hovered = ImGui::IsItemHovered();
  ImGui::End();
  dl.AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y),
                   hovered ? IM_COL32(90, 90, 110, 255) : IM_COL32(60, 60, 75, 255), 6 * scale);
  centredText(dl, "Close", 22 * scale, ImVec2(at.x + size.x / 2, at.y + size.y / 2),
              IM_COL32(255, 255, 255, 255));
  return pressed;
}

}  // namespace desktop
