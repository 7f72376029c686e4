/*
 * Exposes the effects' fields under their names and picks the one in force by searching the
 * world's components on each call: blurs compete by strength, while the first active bloom found
 * wins.
 */
#include "engine/screen_effects.h"

#include <algorithm>

#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

void ScreenBlur::reflect(ClassBuilder<ScreenBlur>& c) {
  c.field("strength", &ScreenBlur::strength);
}

float ScreenBlur::current(const World& world) {
  float strongest = 0;
  // Clamped before comparing: a strength of 3 counts as 1, a negative one as 0.
  for (ScreenBlur* b : world.findComponents<ScreenBlur>())
    if (b->isActiveAndEnabled()) strongest = std::max(strongest, std::clamp(b->strength, 0.0f, 1.0f));
  return strongest;
}

void Bloom::reflect(ClassBuilder<Bloom>& c) {
  c.field("intensity", &Bloom::intensity).field("threshold", &Bloom::threshold);
}

const Bloom* Bloom::current(const World& world) {
  for (Bloom* b : world.findComponents<Bloom>())
    if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace engine
