#pragma once
// Starts the advertising service when its component starts. Adverts may be loaded before the start-up has
// finished; its outcome is not used.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class AdsInitializer : public engine::Behaviour {
 public:
  void onStart() override;
  static void reflect(engine::ClassBuilder<AdsInitializer>&) {}
};

}  // namespace game
