/*
 * Builds the preference keys of a vehicle's paint, moves StoredPaint to and from them, and formats
 * the painters' log text. loadPaint and storePaint both go through paintKey, so reader and writer
 * agree on the names.
 */
#include "game/paint/paint_keys.h"

#include "engine/text_format.h"

namespace game {

// Vehicle 3 with RedMat gives Car3RedMat. Changing this form would leave paints already stored
// unread.
std::string paintKey(int vehicle, std::string_view suffix) {
  return "Car" + std::to_string(vehicle) + std::string(suffix);
}

// Each key falls back by itself: with only red stored, as 0.2, the colour reads 0.2, 1, 1.
StoredPaint loadPaint(const engine::Prefs& prefs, int vehicle, float metallicDefault) {
  StoredPaint p;
  p.red = prefs.getFloat(paintKey(vehicle, kRedKey), 1.0f);
  p.green = prefs.getFloat(paintKey(vehicle, kGreenKey), 1.0f);
  p.blue = prefs.getFloat(paintKey(vehicle, kBlueKey), 1.0f);
  p.smoothness = prefs.getFloat(paintKey(vehicle, kSmoothKey), 0.95f);
  p.metallic = prefs.getFloat(paintKey(vehicle, kMetalKey), metallicDefault);
  return p;
}

void storePaint(engine::Prefs& prefs, int vehicle, const StoredPaint& paint) {
  prefs.setFloat(paintKey(vehicle, kRedKey), paint.red);
  prefs.setFloat(paintKey(vehicle, kGreenKey), paint.green);
  prefs.setFloat(paintKey(vehicle, kBlueKey), paint.blue);
  prefs.setFloat(paintKey(vehicle, kSmoothKey), paint.smoothness);
  prefs.setFloat(paintKey(vehicle, kMetalKey), paint.metallic);
}

std::string rgbaText(engine::Color c) {
  return engine::formatText("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", {c.r, c.g, c.b, c.a});
}

std::string appliedColorLine(engine::Color c, size_t count, std::string_view materialName) {
  return engine::formatText("Applied color {0} to {1} materials with the name '{2}'.",
                            {rgbaText(c), count, materialName});
}

}  // namespace game
