#pragma once
// The older spawner: the map already holds 25 cars and 3 motorcycles, switched off, and it switches on the
// stored one; it also switches the police cars and, from buttons, the traffic.
#include <array>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class CarSpawnerOld : public engine::Behaviour {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;

  ObjectRef AI_Waypoints;
  ObjectRef CarContainer;
  int CarSelected = 0;
  ObjectRef c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
      c22, c23, c24, c25;
  ObjectRef b1, b2, b3;
  // The police switch used when the store has no "Police" key.
  int Police = 0;
  ObjectRef PoliceContainer;
  // Kept for the scene files only.
  int SpawnHouse = 0;
  int Traffic = 0;

  void onStart() override;
  void TurnTrafficOn();
  // Also removes the traffic cars already driving.
  void TurnTrafficOff();
  static void reflect(engine::ClassBuilder<CarSpawnerOld>& c);

 private:
  // Vehicle index 0 to 24 are c1 to c25, 25 to 27 are b1 to b3.
  static const std::array<ObjectRef CarSpawnerOld::*, 28> kSlots;
};

}  // namespace game
