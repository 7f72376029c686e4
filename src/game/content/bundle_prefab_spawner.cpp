/*
 * Opens one bundle file, builds a single object from a template inside it and places it in the
 * world. The work runs as a routine begun in onStart, and each failed step logs an error and ends
 * it. The bundle handle is kept in a field until onDestroyed, even when the template was not
 * found.
 */
#include "game/content/bundle_prefab_spawner.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "services/bundles/bundle.h"

namespace game {

void BundlePrefabSpawner::onStart() {
  bundlePath = engine::Files::join(world().files().persistentDataPath(), bundleFileName);
  startRoutine(LoadAndInstantiatePrefab());
}

engine::Routine BundlePrefabSpawner::LoadAndInstantiatePrefab() {
  engine::World& w = world();
  // Checking for the file first gives a missing file its own message, apart from one that exists
  // but cannot be opened.
  if (!engine::Files::exists(bundlePath)) {
    log().error("Bundle not found at path: " + bundlePath);
    co_return;
  }
  if (auto* registry = w.service<services::BundleRegistry>()) {
    auto opening = registry->openAsync(bundlePath);
    co_await engine::until(opening);
    loadedBundle = opening->handle();
  }
  if (!loadedBundle) {
    log().error("Failed to load bundle from path: " + bundlePath);
    co_return;
  }
  // From this bundle only, not whichever open bundle has a template of that name first.
  const std::string entry = "templates/" + prefabName + ".template";
  // An empty result is passed down these three steps, so a bundle that is gone, a missing entry
  // and a text that does not parse all end in the one error below. A prefabName of "Car" reads the
  // entry "templates/Car.template".
  auto bundle = loadedBundle->bundle();
  auto text = bundle ? bundle->read(entry) : std::nullopt;
  auto prefab = text ? w.parseTemplate(*text, bundlePath + ":" + entry) : nullptr;
  if (!prefab) {
    log().error("Prefab not found in bundle: " + prefabName);
    co_return;
  }
  // Success is logged only when the world returns an object.
  if (w.instantiate(*prefab, spawnPosition, spawnRotation))
    log().info("Prefab instantiated successfully: " + prefabName);
}

void BundlePrefabSpawner::onDestroyed() {
  // The copy is the world's; closing only takes the bundle out of lookup.
  if (loadedBundle) loadedBundle->close(false);
}

void BundlePrefabSpawner::reflect(engine::ClassBuilder<BundlePrefabSpawner>& c) {
  c.field("bundleFileName", &BundlePrefabSpawner::bundleFileName)
      .field("prefabName", &BundlePrefabSpawner::prefabName)
      .field("spawnPosition", &BundlePrefabSpawner::spawnPosition)
      .field("spawnRotation", &BundlePrefabSpawner::spawnRotation);
}

}  // namespace game
