/*
 * Copies named objects out of a bundled scene in a chain of steps, each started by the one before:
 * onStart, LoadBundleAndScene, InstantiateObjects, UnloadSceneAfterUse. The handle in
 * vehiclesBundle is shared along the chain and closed only in the last step. A failed bundle or
 * scene load ends the chain early, so neither the copying nor the unloading runs.
 */
#include "game/content/bundle_instantiator.h"

#include "engine/reflection.h"
#include "engine/text_format.h"
#include "engine/world.h"

namespace game {

void BundleInstantiator::onStart() {
  vehiclesBundlePath = world().files().persistentDataPath() + "/sceneBundle";
  startRoutine(LoadBundleAndScene());
}

engine::Routine BundleInstantiator::LoadBundleAndScene() {
  engine::World& w = world();
  if (auto* registry = w.service<services::BundleRegistry>()) {
    auto opening = registry->openAsync(vehiclesBundlePath);
    co_await engine::until(opening);
    vehiclesBundle = opening->handle();
  }
  // A missing registry service and a failed opening both leave the handle empty and end here with
  // the same error.
  if (!vehiclesBundle) {
    log().error("Failed to load bundle from path: " + vehiclesBundlePath);
    co_return;
  }
  // An unknown scene has the world's error line; the bundle then stays open.
  auto adding = w.loadSceneAsync(sceneName, engine::LoadMode::AddSwitchedOff);
  if (!adding) co_return;
  co_await engine::until(adding);
  if (!adding->ok()) co_return;
  isSceneLoaded = true;
  log().info("Scene loaded successfully from bundle.");
  InstantiateObjects();
}

// Walks the added scene depth first in hierarchy order and returns the first match, so of several
// objects with one name the topmost wins. Roots and children are pushed in reverse because the
// stack hands back the last one pushed: roots A and B, with A holding C, are visited as A, C, B.
engine::SceneObject* BundleInstantiator::findInAddedScene(const std::string& name) const {
  for (const engine::Scene* scene : world().openScenes()) {
    if (scene->isOpen() || scene->name() != sceneName) continue;
    std::vector<engine::SceneObject*> stack;
    auto roots = scene->roots();
    stack.assign(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
      engine::SceneObject* o = stack.back();
      stack.pop_back();
      // Skipping an inactive object also skips everything below it, as its children would not be
      // active either.
      if (!o->activeSelf() || o->destroyPending()) continue;
      if (o->name() == name) return o;
      for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
  }
  return nullptr;
}

void BundleInstantiator::InstantiateObjects() {
  for (const std::string& name : objectNamesToInstantiate) {
    // The world's own lookup goes first, so the added scene is searched only for names it does not
    // find.
    engine::SceneObject* original = world().findActive(name);
    if (!original) original = findInAddedScene(name);
    if (!original) {
      log().error("Object with name " + name + " not found in the scene.");
      continue;
    }
    // Every copy gets the same position and rotation, and a name listed twice is copied twice to
    // the same place.
    world().instantiate(*original, customPosition, customRotation);
    log().info("Instantiated object: " + name + " at position: (" + engine::fixed2(customPosition.x) + ", " +
               engine::fixed2(customPosition.y) + ", " + engine::fixed2(customPosition.z) + ")");
  }
  // The clean-up starts even when the list is empty or no name was found, so the added scene does
  // not linger.
  startRoutine(UnloadSceneAfterUse());
}

engine::Routine BundleInstantiator::UnloadSceneAfterUse() {
  co_await engine::nextFrame();
  world().unloadSceneAsync(sceneName);
  log().info("Scene unloaded after instantiating objects.");
  // The copies are the world's; closing only takes the bundle out of lookup.
  if (vehiclesBundle) vehiclesBundle->close(false);
}

void BundleInstantiator::reflect(engine::ClassBuilder<BundleInstantiator>& c) {
  c.field("sceneName", &BundleInstantiator::sceneName)
      .field("objectNamesToInstantiate", &BundleInstantiator::objectNamesToInstantiate)
      .field("customPosition", &BundleInstantiator::customPosition)
      .field("customRotation", &BundleInstantiator::customRotation);
}

}  // namespace game
