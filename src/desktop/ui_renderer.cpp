/*
 * Opens one bare ImGui window over the whole display and paints the placed elements into its draw
 * list, back to front. draw() first finds the interactive element on top under the pointer; that
 * one, or the one ImGui holds active, gets a live widget, while other buttons, sliders and toggles
 * are merely painted and other input fields are submitted disabled. The drawing methods read the
 * model but change it only through post(), whose callbacks run later, in the world's UI phase. The
 * widgets share the name "##e" and are told apart by the element pointer pushed as their ID.
 */
#include "desktop/ui_renderer.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace desktop {

using engine::Color;

namespace {

// Clamping happens here, so shade() and greyed() may return channels above 1.
ImU32 rgba(Color c, float alphaScale = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(engine::clamp01(c.r), engine::clamp01(c.g),
                                               engine::clamp01(c.b), engine::clamp01(c.a) * alphaScale));
}

Color shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// Moves each channel 80% of the way to the colour's luminance, lifts it by 0.15 and cuts alpha to
// 60%: opaque red (1, 0, 0) becomes about (0.59, 0.39, 0.39) at alpha 0.6.
Color greyed(Color c) {
  float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {engine::lerp(c.r, grey, 0.8f) + 0.15f, engine::lerp(c.g, grey, 0.8f) + 0.15f,
          engine::lerp(c.b, grey, 0.8f) + 0.15f, c.a * 0.6f};
}

ImVec2 minOf(const engine::Rect& r) {
  return {r.x, r.y};
}
ImVec2 maxOf(const engine::Rect& r) {
  return {r.x + r.w, r.y + r.h};
}

// The event reaches the element only if it still exists when the UI phase runs.
template <class T, class F>
void post(engine::World& world, T& target, F fn) {
  // The callback outlives this call, so it captures the Ref and the function by value; a captured
  // T& could dangle by the time it runs.
  engine::Ref<T> ref(&target);
  world.postUiEvent([ref, fn] {
    if (T* t = ref.get()) fn(*t);
  });
}

void ring(ImDrawList& dl, const engine::Rect& r, float originDegrees, float fill, ImU32 color) {
  ImVec2 centre(r.x + r.w / 2, r.y + r.h / 2);
  float outer = std::min(r.w, r.h) / 2;
  // A gauge's band: wide enough to read at a glance, narrow enough to leave room for the text inside.
  float width = outer * 0.2f;
  // Screen angles run clockwise from the x axis; the origin is given clockwise from the top.
  float from = (originDegrees - 90) * engine::kDegToRad;
  float to = from + fill * 2 * engine::kPi;
  // Segments follow the arc's length: a quarter ring takes 24, a full one 96, and a sliver still
  // gets 2.
  int segments = std::max(2, static_cast<int>(std::ceil(fill * 96)));
  // A stroke is centred on its path, so the path runs half a band inside the outer radius to keep
  // the ring within the rectangle.
  dl.PathArcTo(centre, outer - width / 2, from, to, segments);
  dl.PathStroke(color, ImDrawFlags_None, width);
}

const Color kTrack{0.1f, 0.1f, 0.12f, 0.8f};
const Color kAccent{0.25f, 0.6f, 0.95f, 1};
const Color kHandle{0.95f, 0.95f, 0.97f, 1};

// A padlock in the top right corner of a button the player cannot use yet, clear of its centred text.
void lock(ImDrawList& dl, const engine::Rect& r, float scale) {
  // The size is 28% of the button's shorter side, held between 9 and 22 reference units: a 160x40
  // button at scale 1 gets 11.2.
  float size = std::clamp(std::min(r.w, r.h) * 0.28f, 9 * scale, 22 * scale);
  float inset = size * 0.18f;
  float x = r.x + r.w - size - inset, y = r.y + inset;
  float bodyTop = y + size * 0.45f;
  ImU32 ink = rgba({0.93f, 0.93f, 0.95f, 0.95f});
  // With y growing downwards, the angles from pi to 2 pi pass over the top, which makes the
  // shackle's arch.
  dl.PathArcTo(ImVec2(x + size / 2, bodyTop + size * 0.05f), size * 0.28f, engine::kPi, 2 * engine::kPi, 12);
  dl.PathStroke(ink, ImDrawFlags_None, std::max(1.5f, size * 0.13f));
  dl.AddRectFilled(ImVec2(x, bodyTop), ImVec2(x + size, y + size), ink, size * 0.12f);
  dl.AddCircleFilled(ImVec2(x + size / 2, bodyTop + (y + size - bodyTop) * 0.45f), size * 0.1f,
                     rgba({0.2f, 0.2f, 0.23f, 1}));
}

}  // namespace

void UiRenderer::draw(engine::World& world, engine::Vec2 displaySize, engine::Vec2 pointer) {
  auto elements = UiLayout::place(world, displaySize);
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(displaySize.x, displaySize.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  // Without NoBringToFrontOnFocus a click on the UI would raise this full-size window above other
  // ImGui windows.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  ImGui::Begin("##canvases", nullptr, flags);
  // Begin() has already read these styles, so they are popped before any element can inherit them.
  ImGui::PopStyleVar(3);
  ImDrawList& dl = *ImGui::GetWindowDrawList();

  int top = UiLayout::topmostInteractive(elements, pointer);
  // The active ID covers a drag that has left its element, or a field being edited: the pointer
  // still belongs to the UI then.
  world.input().setPointerOverUi(top >= 0 || ImGui::GetActiveID() != 0);
  for (size_t i = 0; i < elements.size(); ++i) {
    const PlacedElement& p = elements[i];
    // button() and slider() divide by the width and height, and InvisibleButton() asserts on a
    // zero size, so empty rectangles must stop here.
    if (p.rect.w <= 0 || p.rect.h <= 0) continue;
    ImGui::PushID(p.element);
    // Only the element on top under the pointer, or the one already being dragged or edited, takes input;
    // ImGui on its own would give it to the first one submitted, the one underneath.
    bool hot = static_cast<int>(i) == top || ImGui::GetActiveID() == ImGui::GetID("##e");
    switch (p.kind) {
      case UiKind::Label:
        label(static_cast<const engine::Label&>(*p.element), p, dl);
        break;
      case UiKind::Image:
        image(static_cast<const engine::Image&>(*p.element), p, dl);
        break;
      case UiKind::Button:
        button(world, static_cast<engine::Button&>(*p.element), p, dl, hot);
        break;
      case UiKind::Slider:
        slider(world, static_cast<engine::Slider&>(*p.element), p, dl, hot);
        break;
      case UiKind::Toggle:
        toggle(world, static_cast<engine::Toggle&>(*p.element), p, dl, hot);
        break;
      case UiKind::InputField:
        inputField(world, static_cast<engine::InputField&>(*p.element), p, hot);
        break;
    }
    ImGui::PopID();
  }
  ImGui::End();
}

// Splits the string at newlines, wraps each paragraph to the rectangle's width, then centres the
// block vertically with lines one font size apart. Nothing is clipped: a block that is too tall
// spills out equally above and below. Alignments other than "center" and "right" start at the left
// edge.
void UiRenderer::text(ImDrawList& dl, const std::string& s, float pixels, engine::Rect r,
                      const std::string& alignment, ImU32 color) {
  if (s.empty() || pixels < 1) return;
  ImFont* font = fonts_.forSize(pixels);
  float scale = pixels / font->FontSize;
  float wrap = std::max(r.w, 1.0f);
  std::vector<std::pair<const char*, const char*>> lines;
  const char* p = s.data();
  const char* end = p + s.size();
  while (true) {
    const char* nl = std::find(p, end, '\n');
    // An empty paragraph still adds a line, so blank lines keep their height.
    if (p == nl) lines.emplace_back(p, p);
    for (const char* q = p; q < nl;) {
      const char* brk = font->CalcWordWrapPositionA(scale, q, nl, wrap);
      if (brk <= q) {
        // A word wider than the rectangle still shows, one character at a time.
        unsigned int c = 0;
        // The floor of one byte keeps the loop moving whatever the decoder returns.
        brk = q + std::max(ImTextCharFromUtf8(&c, q, nl), 1);
      }
      lines.emplace_back(q, brk);
      // Spaces at a break are dropped, so a wrapped line does not start indented and throw off its
      // alignment.
      q = brk;
      while (q < nl && *q == ' ') ++q;
    }
    if (nl == end) break;
    p = nl + 1;
  }
  // Three lines of 20 in a rectangle 100 high start 20 below its top.
  float y = r.y + (r.h - pixels * static_cast<float>(lines.size())) / 2;
  for (auto [a, b] : lines) {
    float width = font->CalcTextSizeA(pixels, FLT_MAX, 0, a, b).x;
    float x = r.x;
    if (alignment == "center") x += (r.w - width) / 2;
    if (alignment == "right") x += r.w - width;
    // Rounding to whole pixels keeps glyph edges from blurring; y itself stays unrounded, so no
    // error builds up over the lines.
    dl.AddText(font, pixels, ImVec2(std::round(x), std::round(y)), color, a, b);
    y += pixels;
  }
}

void UiRenderer::label(const engine::Label& l, const PlacedElement& p, ImDrawList& dl) {
  text(dl, l.text, l.fontSize * p.scale, p.rect, l.alignment, rgba(p.dimmed ? greyed(l.color) : l.color));
}

void UiRenderer::image(const engine::Image& i, const PlacedElement& p, ImDrawList& dl) {
  Color c = i.color;
  if (i.sprite)
    c = {c.r * i.sprite->color.r, c.g * i.sprite->color.g, c.b * i.sprite->color.b, c.a * i.sprite->color.a};
  // At 0 no face is drawn, but a sprite's label still is.
  float fill = engine::clamp01(i.fillAmount);
  if (fill > 0 && i.fillMethod == "radial") {
    ring(dl, p.rect, i.fillOrigin, fill, rgba(c));
  } else if (fill > 0) {
    ImVec2 max = maxOf(p.rect);
    // Fill methods other than "radial" grow from the left edge: 0.25 of a width of 200 paints the
    // first 50.
    max.x = p.rect.x + p.rect.w * fill;
    dl.AddRectFilled(minOf(p.rect), max, rgba(c));
  }
  if (i.sprite && !i.sprite->label.empty()) {
    // Picks black ink on light faces and white on dark ones: yellow (1, 1, 0) has luminance 0.89
    // and gets black.
    float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    Color ink = luminance > 0.55f ? Color{0, 0, 0, c.a} : Color{1, 1, 1, c.a};
    text(dl, i.sprite->label, std::min(p.rect.h * 0.5f, 28 * p.scale), p.rect, "center", rgba(ink));
  }
}

void UiRenderer::button(engine::World& world, engine::Button& b, const PlacedElement& p, ImDrawList& dl,
                        bool hot) {
  bool clicked = false, hovered = false, held = false;
  // A button that is not hot submits no widget, so its three flags stay false and it shows neither
  // hover nor press.
  if (hot) {
    ImGui::SetCursorScreenPos(minOf(p.rect));
    clicked = ImGui::InvisibleButton("##e", ImVec2(p.rect.w, p.rect.h));
    hovered = ImGui::IsItemHovered();
    held = ImGui::IsItemActive();
  }
  const float rounding = 6 * p.scale;
  bool chosen = b.selected && b.interactable;
  // With an image on the same object the image is the button's face; the button only adds its state on top.
  if (b.object().component<engine::Image>()) {
    if (!b.interactable)
      dl.AddRectFilled(minOf(p.rect), maxOf(p.rect), rgba({0.5f, 0.5f, 0.5f, 0.55f}), rounding);
    else if (float light = held ? 0.2f : chosen ? 0.18f : hovered ? 0.1f : 0; light > 0)
      dl.AddRectFilled(minOf(p.rect), maxOf(p.rect), rgba({1, 1, 1, light}), rounding);
  } else {
    // The chosen one of a row of choices takes the accent colour, whatever colour the row has.
    Color face = chosen ? kAccent : b.color;
    // The order matters: disabled beats held and held beats hovered, since a pressed button is
    // usually hovered as well.
    Color c = !b.interactable ? greyed(b.color)
              : held          ? shade(face, 0.75f)
              : hovered       ? shade(face, 1.3f)
                              : face;
    dl.AddRectFilled(minOf(p.rect), maxOf(p.rect), rgba(c), rounding);
  }
  if (chosen)
    dl.AddRect(minOf(p.rect), maxOf(p.rect), rgba(kHandle), rounding, 0, std::max(2.0f, 2.5f * p.scale));
  if (!b.interactable) lock(dl, p.rect, p.scale);
  if (clicked && b.interactable) post(world, b, [](engine::Button& x) { x.click(); });
  // Posted in every frame the button stays held. The position is a fraction of the rectangle, so
  // its centre is (0.5, 0.5), and a drag beyond the edge gives values below 0 or above 1.
  if (held && b.interactable) {
    ImVec2 m = ImGui::GetIO().MousePos;
    engine::Vec2 at{(m.x - p.rect.x) / p.rect.w, (m.y - p.rect.y) / p.rect.h};
    post(world, b, [at](engine::Button& x) { x.hold(at); });
  }
}

void UiRenderer::slider(engine::World& world, engine::Slider& s, const PlacedElement& p, ImDrawList& dl,
                        bool hot) {
  const engine::Rect& r = p.rect;
  float span = s.maxValue - s.minValue;
  // An empty range would divide by zero, so it shows as 0.
  float fraction = span != 0 ? engine::clamp01((s.value() - s.minValue) / span) : 0;
  if (hot) {
    ImGui::SetCursorScreenPos(minOf(r));
    ImGui::InvisibleButton("##e", ImVec2(r.w, r.h));
    if (ImGui::IsItemActive() && s.interactable) {
      // Only the horizontal position counts, and past either end it sticks there. On a range of 0
      // to 10, a pointer 37% along gives 3.7, or 4 with whole numbers.
      float f = engine::clamp01((ImGui::GetIO().MousePos.x - r.x) / r.w);
      float v = s.minValue + f * span;
      if (s.wholeNumbers) v = std::round(v);
      // A pointer resting where the value already is posts nothing.
      if (v != s.value())
        post(world, s, [v](engine::Slider& x) {
          // Tested again because the slider may have been disabled between drawing and the UI
          // phase.
          if (x.interactable) x.setValue(v);
        });
    }
  }
  float band = std::max(4.0f, r.h * 0.3f);
  float cy = r.y + r.h / 2;
  ImVec2 a(r.x, cy - band / 2), b(r.x + r.w, cy + band / 2);
  dl.AddRectFilled(a, b, rgba(kTrack), band / 2);
  dl.AddRectFilled(a, ImVec2(r.x + r.w * fraction, b.y), rgba(kAccent), band / 2);
  // A slider the player cannot move is a gauge or a progress bar: it shows no handle.
  if (s.interactable) dl.AddCircleFilled(ImVec2(r.x + r.w * fraction, cy), r.h * 0.4f, rgba(kHandle));
}

void UiRenderer::toggle(engine::World& world, engine::Toggle& t, const PlacedElement& p, ImDrawList& dl,
                        bool hot) {
  const engine::Rect& r = p.rect;
  bool clicked = false, hovered = false;
  if (hot) {
    ImGui::SetCursorScreenPos(minOf(r));
    clicked = ImGui::InvisibleButton("##e", ImVec2(r.w, r.h));
    hovered = ImGui::IsItemHovered();
  }
  float side = std::min(r.w, r.h);
  // The box is a square of the shorter side, at the left edge and centred vertically; the whole
  // rectangle still takes the click.
  ImVec2 a(r.x, r.y + (r.h - side) / 2), b(a.x + side, a.y + side);
  Color box = hovered && t.interactable ? shade(kTrack, 2.0f) : kTrack;
  dl.AddRectFilled(a, b, rgba(t.interactable ? box : greyed(box)), side * 0.15f);
  if (t.isOn()) {
    Color accent = t.interactable ? kAccent : greyed(kAccent);
    float pad = side * 0.15f;
    dl.AddRectFilled(ImVec2(a.x + pad, a.y + pad), ImVec2(b.x - pad, b.y - pad), rgba(accent), side * 0.1f);
    ImVec2 tick[3] = {{a.x + side * 0.28f, a.y + side * 0.52f},
                      {a.x + side * 0.45f, a.y + side * 0.7f},
                      {a.x + side * 0.74f, a.y + side * 0.32f}};
    dl.AddPolyline(tick, 3, rgba(kHandle), 0, std::max(2.0f, side * 0.1f));
  }
  if (clicked && t.interactable) {
    // The wanted state is fixed at the click instead of being flipped on arrival, so the result
    // matches what the player saw.
    bool on = !t.isOn();
    post(world, t, [on](engine::Toggle& x) {
      if (x.interactable) x.setIsOn(on);
    });
  }
}

// Unlike the other widgets this one is submitted even when not hot, because ImGui's input widget
// also draws the field and its text.
void UiRenderer::inputField(engine::World& world, engine::InputField& f, const PlacedElement& p, bool hot) {
  const engine::Rect& r = p.rect;
  float pixels = std::clamp(r.h * 0.55f, 8.0f, 64.0f);
  ImFont* font = f.password ? fonts_.password() : fonts_.forSize(pixels);
  ImGui::PushFont(font);
  // The scale applies on top of the pushed face: a field 40 high wants 22 pixels, which is the 32
  // face at 0.6875.
  ImGui::SetWindowFontScale(pixels / font->FontSize);
  // The vertical padding fills the frame up to the rectangle's height: 22 pixels of text plus 9
  // above and below make 40.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(pixels * 0.3f, std::max(0.0f, (r.h - pixels) / 2)));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4 * p.scale);
  ImGui::PushStyleColor(ImGuiCol_FrameBg, rgba({0.08f, 0.08f, 0.1f, 0.85f}));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, rgba({0.14f, 0.14f, 0.17f, 0.9f}));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, rgba({0.16f, 0.16f, 0.2f, 0.95f}));
  ImGui::PushStyleColor(ImGuiCol_Text, rgba(f.interactable ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1}));
  ImGui::SetCursorScreenPos(minOf(r));
  ImGui::SetNextItemWidth(r.w);
  ImGuiInputTextFlags flags = 0;
  if (f.password) flags |= ImGuiInputTextFlags_Password;
  if (!f.interactable) flags |= ImGuiInputTextFlags_ReadOnly;
  // This flag blocks input without the fading that BeginDisabled() adds, so a field does not
  // change its look as the pointer leaves it.
  if (!hot) ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
  // ImGui edits this copy; the model's own text waits for the posted type().
  std::string buffer = f.text;
  bool changed = ImGui::InputTextWithHint("##e", f.placeholder.c_str(), &buffer, flags);
  if (!hot) ImGui::PopItemFlag();
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(2);
  ImGui::SetWindowFontScale(1);
  ImGui::PopFont();
  if (changed && f.interactable) post(world, f, [buffer](engine::InputField& x) { x.type(buffer); });
}

}  // namespace desktop
