#pragma once
// Gives a computer-driven car a random body part in every category, drawn from the world's shared generator.
// Each copy of a template draws its own kit; nothing is stored.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/tuning/body_kit.h"

namespace game {

class RandomTuning : public engine::Behaviour {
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
  int FrontBumperSelected = 0;
  int RearBumperSelected = 0;
  int SideSkirtSelected = 0;
  int HoodSelected = 0;
  int RoofSelected = 0;
  int SpoilerSelected = 0;
  int WheelSelected = 0;

  // The kit is drawn and shown as soon as the car exists, before anything starts, so the car never drives a
  // frame in its stock parts and whatever reads its selection later reads the drawn one.
  void onCreate() override;

  static void reflect(engine::ClassBuilder<RandomTuning>& c);
};

}  // namespace game
