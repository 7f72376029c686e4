/*
 * Registers SetActive by name, the way bindings reach it.
 */
#include "engine/active_switch.h"

#include "engine/reflection.h"

namespace engine {

void ActiveSwitch::reflect(ClassBuilder<ActiveSwitch>& c) {
  c.method("SetActive", &ActiveSwitch::SetActive);
}

}  // namespace engine
