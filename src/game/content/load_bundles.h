#pragma once
// A download-if-missing loader without a display: its four addresses are settings. When it starts it
// downloads the bundle files that are missing, opens the four, and offers their scenes to a button; when its
// object goes it closes the four again, keeping what was already made from them.
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/content/bundle_sequence.h"

namespace game {

class LoadBundles : public engine::Behaviour, public BundleSetFields {
 public:
  LoadBundles();
  LoadBundles(const LoadBundles&) = delete;
  LoadBundles& operator=(const LoadBundles&) = delete;

  void onStart() override;
  void onDestroyed() override;

  void OnLoadSceneButtonPressed(int sceneIndex) { sequence_.OnLoadSceneButtonPressed(sceneIndex); }

  static void reflect(engine::ClassBuilder<LoadBundles>& c);

 private:
  BundleSequence sequence_;
};

}  // namespace game
