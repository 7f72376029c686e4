#pragma once
// A reduced scene loader that holds only the scene bundle and opens its scenes by index from a button. Its
// bundle routine opens the file at sceneBundlePath; nothing in the game begins that routine or sets the path,
// so its button refuses until some caller does both.
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/content/bundle_sequence.h"

namespace game {

// Of the shared fields it uses the scene bundle's, the scene names, and the panel, bar and label of the
// display.
class LoadBundledScene : public engine::Behaviour, public BundleSetFields, public LoadingDisplay {
 public:
  LoadBundledScene();
  LoadBundledScene(const LoadBundledScene&) = delete;
  LoadBundledScene& operator=(const LoadBundledScene&) = delete;

  void OnLoadSceneButtonPressed(int sceneIndex) { sequence_.OnLoadSceneButtonPressed(sceneIndex); }
  // Opens the scene bundle file; it downloads nothing, whatever its first line says.
  engine::Routine DownloadAndLoadBundles();

  static void reflect(engine::ClassBuilder<LoadBundledScene>& c);

 private:
  BundleSequence sequence_;
};

}  // namespace game
