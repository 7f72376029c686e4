#pragma once
// A diagnostic: when it starts, writes every cloud-saved key to the log, read as a string, an int and a
// float, so that a key of one type shows its value in one place and the read defaults in the other two.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class CheckPrefs : public engine::Behaviour {
 public:
  void onStart() override;
  static void reflect(engine::ClassBuilder<CheckPrefs>&) {}
};

}  // namespace game
