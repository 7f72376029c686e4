/*
 * Looks up the vehicle or body afresh for each reading and keeps no copy; where that component is
 * absent, the numbers fall back to zero and the gear to neutral.
 */
#include "engine/old_car_controller.h"

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/vehicle_controller.h"

namespace engine {

VehicleController* OldCarController::vehicle() const {
  return object().component<VehicleController>();
}

float OldCarController::speedKmh() const {
  RigidBody* rb = object().component<RigidBody>();
  return rb ? rb->velocity.length() * 3.6f : 0.0f;
}

int OldCarController::currentGear() const {
  VehicleController* v = vehicle();
  if (!v) return 0;
  int g = v->gear();
  // Vehicle gear 3 reads 2 and gear 1 reads 0, the same as neutral, so neutral() is needed to tell
  // those two apart.
  return g > 0 ? g - 1 : (g < 0 ? -1 : 0);
}

bool OldCarController::neutral() const {
  VehicleController* v = vehicle();
  return !v || v->gear() == 0;
}

float OldCarController::engineRpm() const {
  VehicleController* v = vehicle();
  return v ? v->engineRpm() : 0.0f;
}

float OldCarController::nitrousRemaining() const {
  VehicleController* v = vehicle();
  return v ? v->nitrousRemaining() : 0.0f;
}

void OldDashboardDisplay::reflect(ClassBuilder<OldDashboardDisplay>& c) {
  c.field("car", &OldDashboardDisplay::car);
}

}  // namespace engine
