/*
 * Opens two bundle files in turn inside a routine, reads one template's text from the vehicle
 * bundle and instantiates it at the spawn place. A run starts from onStart, and again from a
 * button press that finds no run waiting. The handles are kept in members, so a later run skips
 * the opening and goes on to the reading. A step that fails ends the run, and whatever was opened
 * before it stays for the next one.
 */
#include "game/driving/remote_prefab_loader.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "services/bundles/bundle_registry.h"

namespace game {

void RemotePrefabLoader::onStart() {
  startRoutine(LoadAndInstantiateVehiclePrefab());
}

void RemotePrefabLoader::onDestroyed() {
  if (loadedVehicleBundle && loadedVehicleBundle->isOpen()) loadedVehicleBundle->close(false);
}

// The path is taken by value because the routine still needs it after its caller's statement has
// moved on. `into` is a reference, so it must name something that outlives the wait, here a member
// of the loader. Without a registry it is left as it was.
engine::Routine RemotePrefabLoader::openBundle(std::string path,
                                               std::shared_ptr<services::BundleHandle>& into) {
  if (auto* registry = world().service<services::BundleRegistry>()) {
    auto opening = registry->openAsync(path);
    co_await engine::until(opening);
    into = opening->handle();
  }
}

engine::Routine RemotePrefabLoader::LoadAndInstantiateVehiclePrefab() {
  // Cleared however the run ends; a run that ends with its owner writes nothing.
  struct WaitingFlag {
    engine::Ref<RemotePrefabLoader> owner;
    ~WaitingFlag() {
      if (RemotePrefabLoader* o = owner.get()) o->waiting_ = false;
    }
  } flag{this};
  // Set before the first wait, so a button press during the opening is turned away.
  waiting_ = true;
  const std::string& dir = world().files().persistentDataPath();
  std::string vehiclePath = engine::Files::join(dir, vehicleBundleFileName);
  std::string shaderPath = engine::Files::join(dir, materialsBundleFileName);
  // The file must exist on every run, even when its bundle is already open from an earlier one.
  if (!engine::Files::exists(shaderPath)) {
    log().error("Materials bundle not found at path: " + shaderPath);
    co_return;
  }
  if (!loadedMaterialsBundle) {
    co_await openBundle(shaderPath, loadedMaterialsBundle);
    if (!loadedMaterialsBundle) {
      log().error("Failed to load materials bundle from disk.");
      co_return;
    }
  }
  if (!engine::Files::exists(vehiclePath)) {
    log().error("Vehicle bundle not found at path: " + vehiclePath);
    co_return;
  }
  if (!loadedVehicleBundle) {
    co_await openBundle(vehiclePath, loadedVehicleBundle);
    if (!loadedVehicleBundle) {
      log().error("Failed to load vehicle bundle from disk.");
      co_return;
    }
  }
  // A handle can be there while its bundle is null; text then stays empty and the run ends at the
  // prefab error below.
  std::shared_ptr<const services::Bundle> bundle = loadedVehicleBundle->bundle();
  std::optional<std::string> text;
  // A prefabName of "truck" reads "templates/truck.template". No text and a template that gives
  // null when parsed both end in the same error.
  if (bundle) text = bundle->read("templates/" + prefabName + ".template");
  std::shared_ptr<const engine::Template> prefab;
  if (text)
    prefab = world().parseTemplate(*text, bundle->sourceName() + ":templates/" + prefabName + ".template");
  if (!prefab) {
    log().error("Prefab '" + prefabName + "' not found in vehicle bundle.");
    co_return;
  }
  if (!world().instantiate(*prefab, spawnPosition, spawnRotation)) co_return;
  log().info("Prefab '" + prefabName + "' with materials successfully instantiated.");
}

void RemotePrefabLoader::reflect(engine::ClassBuilder<RemotePrefabLoader>& c) {
  c.field("vehicleBundleFileName", &RemotePrefabLoader::vehicleBundleFileName)
      .field("materialsBundleFileName", &RemotePrefabLoader::materialsBundleFileName)
      .field("prefabName", &RemotePrefabLoader::prefabName)
      .field("spawnPosition", &RemotePrefabLoader::spawnPosition)
      .field("spawnRotation", &RemotePrefabLoader::spawnRotation);
}

// The waiting test comes before the writes because a run reads prefabName and the spawn place only
// after its waits; changing them midway would place a different vehicle from the one first asked
// for. Each press places at the origin, unrotated, replacing any spawn place set in the scene.
void VehSpawnerButton::OnVehicleSelected(const std::string& vehicleName) {
  RemotePrefabLoader& loader = *prefabLoader;
  if (loader.isWaiting()) return;
  loader.prefabName = vehicleName;
  loader.spawnPosition = {};
  loader.spawnRotation = engine::Quat::identity();
  loader.startRoutine(loader.LoadAndInstantiateVehiclePrefab());
}

void VehSpawnerButton::reflect(engine::ClassBuilder<VehSpawnerButton>& c) {
  c.field("prefabLoader", &VehSpawnerButton::prefabLoader)
      .method("OnVehicleSelected", &VehSpawnerButton::OnVehicleSelected);
}

}  // namespace game
