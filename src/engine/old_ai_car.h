#pragma once
// The older package's AI car: it drives the vehicle on its own object toward the nearest object whose tag is
// its target tag, round buildings along a path on the world's navigation mesh, and stands idle while no
// object carries the tag ("Nothing" matches none). It picks its target and plans again a few times a second,
// so it follows a target that moves. It slows for sharp corners, and backs off when something holds it.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace engine {

class VehicleController;

class OldAiCar : public Behaviour {
 public:
  std::string targetTag = "Nothing";
  // Metres per second and metres.
  float cruiseSpeed = 14;
  // The car stops this close to its target.
  float arriveDistance = 6;
  // A path corner counts as passed this close.
  float cornerDistance = 3;
  // Seconds of game time between two plans.
  float replanInterval = 0.5f;

  void setTargetTag(std::string tag);
  const std::string& getTargetTag() const { return targetTag; }
  // The object chased now; nullptr while idle.
  SceneObject* target() const { return target_.get(); }

  void onFixedStep() override;
  static void reflect(ClassBuilder<OldAiCar>& c);

 private:
  void plan();
  // Speed allowed on the way to the current corner, lower the sharper the turn there.
  float cornerSpeed(Vec3 here) const;

  Ref<SceneObject> target_;
  std::vector<Vec3> corners_;
  size_t corner_ = 0;
  float sincePlan_ = 1e9f;
  // Seconds spent held still while asking to move, and seconds of backing off left.
  float stuck_ = 0;
  float backing_ = 0;
};

}  // namespace engine
