#pragma once
// Lets a button or toggle binding switch an object on or off: placed on a panel, "SetActive" with a fixed
// argument closes or opens it, as the scene editor's own object switch would.
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class ActiveSwitch : public Component {
 public:
  void SetActive(bool on) { object().setActive(on); }
  static void reflect(ClassBuilder<ActiveSwitch>& c);
};

}  // namespace engine
