#pragma once
// Takes objects out of a scene of the scene bundle: opens the scene bundle file, adds the named scene held
// switched off (so that none of its own components runs: an added menu must not reset mode keys or preload
// adverts), copies the named objects into the current scene, and one frame later removes the added scene
// and closes its hold on the bundle. Only the copies run.
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/reflection_fwd.h"
#include "services/bundles/bundle_registry.h"

namespace game {

class BundleInstantiator : public engine::Behaviour {
 public:
  // The scene bundle's path, whatever the name says.
  std::string vehiclesBundlePath;
  std::string sceneName = "MainMenu";
  std::vector<std::string> objectNamesToInstantiate;
  engine::Vec3 customPosition;
  engine::Quat customRotation;
  std::shared_ptr<services::BundleHandle> vehiclesBundle;
  bool isSceneLoaded = false;

  void onStart() override;

  engine::Routine LoadBundleAndScene();
  void InstantiateObjects();
  engine::Routine UnloadSceneAfterUse();

  static void reflect(engine::ClassBuilder<BundleInstantiator>& c);

 private:
  // An object of that name that would be active were the added scene running.
  engine::SceneObject* findInAddedScene(const std::string& name) const;
};

}  // namespace game
