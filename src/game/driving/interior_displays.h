#pragma once
// Cabin displays: the gear and the speed of an older-package car as text, and a light that shows while the
// engine of a vehicle-controller car turns at or above a threshold. The window draws no text in the world, so
// the cabin labels are labels of the driving canvas.
#include "engine/behaviour.h"
#include "engine/old_car_controller.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "engine/vehicle_controller.h"

namespace game {

class InteriorGEAR : public engine::Behaviour {
 public:
  engine::Ref<engine::OldCarController> vehicle;
  engine::Ref<engine::Label> GearText;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<InteriorGEAR>& c);
  // "N" in neutral, "1" to "8" for gears 0 to 7; empty for any other gear (the label then keeps its text).
  static std::string gearText(bool neutral, int gear);
};

class InteriorKMH : public engine::Behaviour {
 public:
  engine::Ref<engine::OldCarController> vehicle;
  engine::Ref<engine::Label> KMHtext;
  // Kept for the scene files; nothing reads it.
  int kmh = 0;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<InteriorKMH>& c);
  // The speed cut toward zero to whole km/h ("12" for 12.9, "-3" for -3.7, "0" for -0.4).
  static std::string speedText(float kmh);
};

class InteriorRPM : public engine::Behaviour {
 public:
  engine::Ref<engine::VehicleController> car;
  float minRPM = 0;

  void onFrame() override;
  static void reflect(engine::ClassBuilder<InteriorRPM>& c);
};

}  // namespace game
