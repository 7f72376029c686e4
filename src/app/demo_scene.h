#pragma once
// A small scene built into the executable, so that the runner and its scripts can be tried without the game's
// content: a button that counts its presses in the preferences store.
#include <memory>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace app {

class DemoCounter : public engine::Behaviour {
 public:
  engine::Ref<engine::Label> label;
  void Press();
  static void reflect(engine::ClassBuilder<DemoCounter>& c);
};

std::shared_ptr<engine::MemorySource> demoContent();

}  // namespace app
