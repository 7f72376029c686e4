#pragma once
// Places one object template from one bundle file of the data directory, chosen by name, and holds that
// bundle open until its own object goes.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/reflection_fwd.h"
#include "services/bundles/bundle_registry.h"

namespace game {

class BundlePrefabSpawner : public engine::Behaviour {
 public:
  std::string bundleFileName;
  std::string prefabName;
  engine::Vec3 spawnPosition;
  engine::Quat spawnRotation;
  std::string bundlePath;
  std::shared_ptr<services::BundleHandle> loadedBundle;

  void onStart() override;
  void onDestroyed() override;

  engine::Routine LoadAndInstantiatePrefab();

  static void reflect(engine::ClassBuilder<BundlePrefabSpawner>& c);
};

}  // namespace game
