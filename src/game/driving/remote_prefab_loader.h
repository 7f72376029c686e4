#pragma once
// Places a vehicle template taken by name out of the vehicle bundle file in the data directory, after
// opening the shader bundle file so that the vehicle's materials find their shaders. Both bundles stay open
// for later placements; VehSpawnerButton places one more vehicle per press.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace services {
class BundleHandle;
}

namespace game {

class RemotePrefabLoader : public engine::Behaviour {
 public:
  std::string vehicleBundleFileName = "vehiclesBundlePath";
  std::string materialsBundleFileName = "shadersBundlePath";
  std::string prefabName;
  engine::Vec3 spawnPosition;
  engine::Quat spawnRotation;
  std::shared_ptr<services::BundleHandle> loadedVehicleBundle;
  std::shared_ptr<services::BundleHandle> loadedMaterialsBundle;

  void onStart() override;
  // Closes the vehicle bundle, keeping the vehicles already placed; the shader bundle stays open.
  void onDestroyed() override;
  engine::Routine LoadAndInstantiateVehiclePrefab();
  // While a placement waits for its bundles; a second one then would open the files again.
  bool isWaiting() const { return waiting_; }
  static void reflect(engine::ClassBuilder<RemotePrefabLoader>& c);

 private:
  bool waiting_ = false;
  // Opens the file and waits; null when it gave no bundle.
  engine::Routine openBundle(std::string path, std::shared_ptr<services::BundleHandle>& into);
};

class VehSpawnerButton : public engine::Behaviour {
 public:
  engine::Ref<RemotePrefabLoader> prefabLoader;

  void OnVehicleSelected(const std::string& vehicleName);
  static void reflect(engine::ClassBuilder<VehSpawnerButton>& c);
};

}  // namespace game
