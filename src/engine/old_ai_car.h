#pragma once
// The older package's AI car: it drives the vehicle on its own object toward the nearest object whose tag is
// its target tag, round buildings along a path on the world's navigation mesh, and stands idle while no
// object carries the tag ("Nothing" matches none). It picks its target and plans again a few times a second,
// so it follows a target that moves.
#include <string>
#include <vector>

#include "engine/reflection.h"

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

  Ref<SceneObject> target_;
  std::vector<Vec3> corners_;
  size_t corner_ = 0;
  float sincePlan_ = 1e9f;
};

}  // namespace engine
