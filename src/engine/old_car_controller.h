#pragma once
// The older car package's view of a vehicle: a thin adapter over the VehicleController on the same object,
// reading speed as the length of the body's velocity in km/h and gears counted from 0 for first. Its
// dashboard display names the car it shows; the hood camera point marks where a first-person camera sits.
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class RigidBody;
class VehicleController;

class OldCarController : public Component {
 public:
  // Length of the rigid body's velocity × 3.6, whatever its direction.
  float speedKmh() const;
  // 0 is first gear; reverse is -1; standing in neutral reads 0 with neutral() true.
  int currentGear() const;
  bool neutral() const;
  float engineRpm() const;
  // 0..1.
  float nitrousRemaining() const;
  // The vehicle this adapts; nullptr when the object has none.
  VehicleController* vehicle() const;
};

class OldDashboardDisplay : public Component {
 public:
  Ref<OldCarController> car;
  OldCarController* vehicle() const { return car.get(); }
  static void reflect(ClassBuilder<OldDashboardDisplay>& c);
};

class OldHoodCameraPoint : public Component {};

}  // namespace engine
