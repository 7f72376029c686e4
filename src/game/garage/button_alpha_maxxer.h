#pragma once
// Draws a level button's image fully opaque; the level-select screen calls it for every level the player can
// choose, while the others keep the dimmed look the scene gives them.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class ButtonAlphaMaxxer : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;

  void ChangeAlpha();

  static void reflect(engine::ClassBuilder<ButtonAlphaMaxxer>& c);
};

}  // namespace game
