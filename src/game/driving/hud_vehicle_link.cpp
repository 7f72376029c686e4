/*
 * Each frame looks up the dashboard's vehicle and, when it differs from linked_, hands its
 * OldCarController to the displays below this object. The key check and the reverse switch come
 * before that comparison, because they must also work while the vehicle stays the same.
 */
#include "game/driving/hud_vehicle_link.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/interior_displays.h"
#include "game/object_switch.h"

namespace game {

engine::VehicleController* HudVehicleLink::vehicle() const {
  return Dash ? Dash->vehicle.get() : nullptr;
}

void HudVehicleLink::onFrame() {
  engine::VehicleController* car = vehicle();
  if (world().input().keyDown(engine::Key::L)) ToggleLights();
  showReverse(car && car->gear() < 0);
  // On the first frame both sides can be null; everLinked_ still lets the loops run once, so that
  // the displays do not keep a reference they started with.
  if (everLinked_ && car == linked_.get()) return;
  everLinked_ = true;
  linked_ = car;
  engine::OldCarController* view = car ? car->component<engine::OldCarController>() : nullptr;
  for (auto* gear : object().componentsInChildren<InteriorGEAR>(true)) gear->vehicle = view;
  for (auto* speed : object().componentsInChildren<InteriorKMH>(true)) speed->vehicle = view;
  for (auto* display : object().componentsInChildren<engine::OldDashboardDisplay>(true)) display->car = view;
}

void HudVehicleLink::showReverse(bool reversing) {
  // Without a ReverseGear object the gear text is left alone, since nothing could take its place.
  if (ReverseGear) {
    switchObject(ReverseGear, reversing);
    switchObject(GearDisplay, !reversing);
  }
}

void HudVehicleLink::ToggleLights() {
  if (engine::VehicleController* car = vehicle()) car->lowBeam = !car->lowBeam;
}

void HudVehicleLink::ShiftUp() {
  if (engine::VehicleController* car = vehicle()) car->shiftUp();
}

void HudVehicleLink::ShiftDown() {
  if (engine::VehicleController* car = vehicle()) car->shiftDown();
}

void HudVehicleLink::reflect(engine::ClassBuilder<HudVehicleLink>& c) {
  c.field("Dash", &HudVehicleLink::Dash)
      .field("GearDisplay", &HudVehicleLink::GearDisplay)
      .field("ReverseGear", &HudVehicleLink::ReverseGear)
      .method("ToggleLights", &HudVehicleLink::ToggleLights)
      .method("ShiftUp", &HudVehicleLink::ShiftUp)
      .method("ShiftDown", &HudVehicleLink::ShiftDown);
}

}  // namespace game
