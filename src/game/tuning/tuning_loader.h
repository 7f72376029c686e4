#pragma once
// Shows on one vehicle of the driving scene the body parts the player fitted to that vehicle in the garage.
// Its part lists hold the same parts in the same order as the garage's kit of vehicle CarNumber, since the
// stored fitted-part index is shared. Acts once, when it starts.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/tuning/body_kit.h"

namespace game {

class TuningLoader : public engine::Behaviour {
 public:
  using TuningCars = Kit<false>;
  using FrontBumperParts = KitPart<0, false>;
  using RearBumperParts = KitPart<1, false>;
  using SideSkirtParts = KitPart<2, false>;
  using HoodsParts = KitPart<3, false>;
  using RoofsParts = KitPart<4, false>;
  using SpoilersParts = KitPart<5, false>;
  using WheelsParts = KitWheelSet<false>;

  TuningCars TuningCar;
  int CarNumber = 0;
  int FrontBumperSelected = 0;
  int RearBumperSelected = 0;
  int SideSkirtSelected = 0;
  int HoodSelected = 0;
  int RoofSelected = 0;
  int SpoilerSelected = 0;
  int WheelSelected = 0;

  void onStart() override;

  static void reflect(engine::ClassBuilder<TuningLoader>& c);
};

}  // namespace game
