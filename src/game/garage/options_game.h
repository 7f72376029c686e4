#pragma once
// The quit-to-menu button of a map: opens the menu scene at once, leaving the stored choices as they are.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class OptionsGame : public engine::Behaviour {
 public:
  void QuitToMenu();

  static void reflect(engine::ClassBuilder<OptionsGame>& c);
};

}  // namespace game
