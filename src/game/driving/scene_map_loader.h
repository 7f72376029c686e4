#pragma once
// In the scene opened before a map: opens the map the player chose in the menu ("MapSelected").
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class SceneMapLoader : public engine::Behaviour {
 public:
  void onStart() override;
  static void reflect(engine::ClassBuilder<SceneMapLoader>& c);
};

}  // namespace game
