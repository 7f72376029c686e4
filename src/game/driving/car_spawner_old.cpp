/*
 * Switches on one of 28 vehicles already in the map, chosen by the stored index, and sets the
 * police and car containers from stored modes. A table of member pointers turns the index into a
 * field, and a parallel table of names registers the same fields for reflection. Traffic is
 * handled apart from this, by two methods meant for buttons.
 */
#include "game/driving/car_spawner_old.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/object_switch.h"

namespace game {

namespace {
using S = CarSpawnerOld;
}

// The position in this table is the vehicle index, so reordering it would switch on a different
// vehicle for the same stored choice: index 0 is c1, 24 is c25 and 25 is b1.
const std::array<S::ObjectRef S::*, 28> S::kSlots = {
    &S::c1,  &S::c2,  &S::c3,  &S::c4,  &S::c5,  &S::c6,  &S::c7,  &S::c8,  &S::c9,  &S::c10,
    &S::c11, &S::c12, &S::c13, &S::c14, &S::c15, &S::c16, &S::c17, &S::c18, &S::c19, &S::c20,
    &S::c21, &S::c22, &S::c23, &S::c24, &S::c25, &S::b1,  &S::b2,  &S::b3};

namespace {
// Must keep the same order and length as kSlots, since reflect pairs the two by index; a shifted
// name would bind a scene's reference to the wrong vehicle.
constexpr const char* kSlotNames[] = {"c1",  "c2",  "c3",  "c4",  "c5",  "c6",  "c7",  "c8",  "c9",  "c10",
                                      "c11", "c12", "c13", "c14", "c15", "c16", "c17", "c18", "c19", "c20",
                                      "c21", "c22", "c23", "c24", "c25", "b1",  "b2",  "b3"};
}

void CarSpawnerOld::onStart() {
  // The field's own value serves as the default, so a scene can set the police switch until the
  // store holds one. A value other than 0 or 1 leaves the container as the scene has it.
  Police = prefs().getInt("Police", Police);
  prefs().setString("LSdirection", "ToMainMap");
  if (prefs().getInt("TransportMode", 0) == 1) switchObject(CarContainer, false);
  if (prefs().getInt("ParkingMode", 0) == 1) switchObject(CarContainer, false);
  if (Police == 1) switchObject(PoliceContainer, true);
  if (Police == 0) switchObject(PoliceContainer, false);
  CarSelected = storedVehicleIndex(prefs());
  // An index of 28 or more has no slot; it is logged by name and no vehicle is switched on,
  // instead of reading past the table.
  if (CarSelected < static_cast<int>(kSlots.size())) {
    switchObject(this->*kSlots[static_cast<size_t>(CarSelected)], true);
    return;
  }
  // The older scenes were made before the last vehicle existed.
  log().error("CarSpawnerOld on '" + object().name() + "' has no slot for vehicle index " +
              std::to_string(CarSelected) + " (" +
              std::string(kVehicleNames[static_cast<size_t>(CarSelected)]) + "); no vehicle is switched on.");
}

void CarSpawnerOld::TurnTrafficOn() {
  switchObject(AI_Waypoints, true);
}

// The waypoints go off before the cars are removed. Cars are found by tag across the world, so it
// does not matter what placed them.
void CarSpawnerOld::TurnTrafficOff() {
  switchObject(AI_Waypoints, false);
  for (engine::SceneObject* car : world().findAllWithTag("AIvehicle")) world().destroy(car);
}

void CarSpawnerOld::reflect(engine::ClassBuilder<CarSpawnerOld>& c) {
  c.field("AI_Waypoints", &S::AI_Waypoints)
      .field("CarContainer", &S::CarContainer)
      .field("CarSelected", &S::CarSelected);
  for (size_t i = 0; i < kSlots.size(); ++i) c.field(kSlotNames[i], kSlots[i]);
  c.field("Police", &S::Police)
      .field("PoliceContainer", &S::PoliceContainer)
      .field("SpawnHouse", &S::SpawnHouse)
      .field("Traffic", &S::Traffic)
      .method("TurnTrafficOn", &S::TurnTrafficOn)
      .method("TurnTrafficOff", &S::TurnTrafficOff)
      .startOrder(-100);
}

}  // namespace game
