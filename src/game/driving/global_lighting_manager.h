#pragma once
// The map's lighting object, kept for the rest of the run: the first one made survives scene loads and the
// copies in later scenes remove themselves as they are made. The surviving one is found through the world,
// so each world has its own.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class GlobalLightingManager : public engine::Behaviour {
 public:
  // The surviving component of a world, or nullptr.
  static GlobalLightingManager* instance(engine::World& world);

  void onCreate() override;
  static void reflect(engine::ClassBuilder<GlobalLightingManager>&) {}

 private:
  bool isInstance_ = false;
};

}  // namespace game
