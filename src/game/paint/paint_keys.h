#pragma once
// What the paint screens and painters share: the paint shader's property names, the stored paint of each
// vehicle ("Car" + index + "RedMat" and its four siblings), the body material's name of each vehicle, and the
// colour text of the painters' log lines.
#include <array>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/prefs.h"

namespace game {

inline constexpr const char* kPaintColor = "_Color";
inline constexpr const char* kPaintSmoothness = "_Smoothness";
inline constexpr const char* kPaintMetallic = "_Metallic";

// The key suffixes, shared with the kit editor's own keys.
inline constexpr const char* kRedKey = "RedMat";
inline constexpr const char* kGreenKey = "GreenMat";
inline constexpr const char* kBlueKey = "BlueMat";
inline constexpr const char* kSmoothKey = "SmoothMat";
inline constexpr const char* kMetalKey = "MetalMat";

struct StoredPaint {
  float red = 1, green = 1, blue = 1;
  float smoothness = 0.95f, metallic = 0;
  // The stored colour as painters show it: alpha is never stored and always 1.
  engine::Color color() const { return {red, green, blue, 1}; }
};

// "Car" + vehicle + suffix: the stored paint keys of one vehicle.
std::string paintKey(int vehicle, std::string_view suffix);
// The vehicle's stored paint; a vehicle never painted reads white, smoothness 0.95 and the metallic default
// the reader passes.
StoredPaint loadPaint(const engine::Prefs& prefs, int vehicle, float metallicDefault = 0);
// Writes all five keys (the picker then flushes).
void storePaint(engine::Prefs& prefs, int vehicle, const StoredPaint& paint);

// The body material of each vehicle index, compared with material names exactly. Index 16 has no colour
// suffix.
inline constexpr std::array<std::string_view, 29> kBodyMaterialNames = {
    "AR155color", "SciroccoColor", "TTRScolor",     "M3color",      "M6Color",   "S63color",
    "F82color",   "CherokeeColor", "PanameraColor", "F90color",     "F40Color",  "M4color",
    "C7color",    "cClassColor",   "RS6color",      "gClassColor",  "RS7",       "UrusColor",
    "S600color",  "GT3RScolor",    "R8color",       "HuracanColor", "SF90color", "VeyronColor",
    "SennaColor", "R1color",       "DiavelColor",   "H2Rcolor",     "RS5color"};

// "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string rgbaText(engine::Color c);
// The painters' information line.
std::string appliedColorLine(engine::Color c, size_t count, std::string_view materialName);

}  // namespace game
