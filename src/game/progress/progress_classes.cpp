/*
 * Adds three progress behaviours to the class registry, each under a string equal to its C++ class
 * name.
 */
#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/progress/check_prefs.h"
#include "game/progress/cloud_auth_manager.h"
#include "game/progress/cloud_boolean_activator.h"

namespace game {

void registerProgressClasses(engine::ClassRegistry& r) {
  r.add<CheckPrefs>("CheckPrefs");
  r.add<CloudAuthManager>("CloudAuthManager");
  r.add<CloudBooleanActivator>("CloudBooleanActivator");
}

}  // namespace game
