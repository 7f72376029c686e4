#pragma once
// A navigation agent that only plans: given a destination, it plans at once from its object's position on the
// world's navigation mesh and keeps the path for whoever draws or follows it. It never moves or turns its
// object; the two update flags are kept for the scenes that set them.
#include "engine/nav_mesh.h"
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class NavAgent : public Component {
 public:
  bool updatePosition = true;
  bool updateRotation = true;

  void setUpdatePosition(bool on) { updatePosition = on; }
  void setUpdateRotation(bool on) { updateRotation = on; }
  void setDestination(Vec3 destination);
  Vec3 destination() const { return destination_; }
  // The path planned by the last setDestination; Invalid with no corners before the first.
  const NavPath& path() const { return path_; }

  static void reflect(ClassBuilder<NavAgent>& c);

 private:
  Vec3 destination_;
  NavPath path_;
};

}  // namespace engine
