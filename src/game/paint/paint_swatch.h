#pragma once
// One colour swatch of the paint panel: a button that offers its image's colour to the panel's one picker and
// chooses it there. One picker for all swatches keeps a single writer on the body material.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/paint/color_selector_script.h"

namespace game {

class PaintSwatch : public engine::Behaviour {
 public:
  engine::Ref<ColorSelectorScript> picker;

  void Offer();

  static void reflect(engine::ClassBuilder<PaintSwatch>& c);
};

}  // namespace game
