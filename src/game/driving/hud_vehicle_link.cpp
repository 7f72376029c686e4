#include "game/driving/hud_vehicle_link.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/interior_displays.h"

namespace game {

void HudVehicleLink::onFrame() {
  engine::VehicleController* car = Dash ? Dash->vehicle.get() : nullptr;
  if (world().input().keyDown(engine::Key::L)) ToggleLights();
  if (everLinked_ && car == linked_.get()) return;
  everLinked_ = true;
  linked_ = car;
  engine::OldCarController* view = car ? car->component<engine::OldCarController>() : nullptr;
  for (auto* gear : object().componentsInChildren<InteriorGEAR>(true)) gear->vehicle = view;
  for (auto* speed : object().componentsInChildren<InteriorKMH>(true)) speed->vehicle = view;
  for (auto* display : object().componentsInChildren<engine::OldDashboardDisplay>(true)) display->car = view;
}

void HudVehicleLink::ToggleLights() {
  if (engine::VehicleController* car = Dash ? Dash->vehicle.get() : nullptr) car->lowBeam = !car->lowBeam;
}

void HudVehicleLink::reflect(engine::ClassBuilder<HudVehicleLink>& c) {
  c.field("Dash", &HudVehicleLink::Dash).method("ToggleLights", &HudVehicleLink::ToggleLights);
}

}  // namespace game
