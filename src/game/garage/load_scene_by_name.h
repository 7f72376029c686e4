#pragma once
// Opens a named scene from a button, by default the map loading screen "LoadingPanel", or opens the active
// scene again. The load runs in the background; its progress is not shown.
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class LoadSceneByName : public engine::Behaviour {
 public:
  std::string SceneName = "LoadingPanel";

  void OpenScene();
  void ReloadScene();

  static void reflect(engine::ClassBuilder<LoadSceneByName>& c);
};

}  // namespace game
