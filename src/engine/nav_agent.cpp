/*
 * Plans a path once, when a destination is set; if the object moves later, the path stays as it
 * was until setDestination is called again.
 */
#include "engine/nav_agent.h"

#include "engine/navigation.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

void NavAgent::setDestination(Vec3 destination) {
  destination_ = destination;
  path_ = world().navigation().findPath(object().position(), destination);
}

void NavAgent::reflect(ClassBuilder<NavAgent>& c) {
  c.field("updatePosition", &NavAgent::updatePosition).field("updateRotation", &NavAgent::updateRotation);
}

}  // namespace engine
