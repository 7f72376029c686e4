#pragma once
// Switches an editor-set object on or off. A scene leaves out what it does not have (race scenery on a map
// without races, a panel a menu lacks), so an empty reference is skipped rather than treated as a fault.
#include "engine/scene_object.h"

namespace game {

inline void switchObject(const engine::Ref<engine::SceneObject>& object, bool on) {
  if (engine::SceneObject* o = object.get()) o->setActive(on);
}

}  // namespace game
