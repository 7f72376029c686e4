#pragma once
// Runs the parking missions of a map (the shared mission manager with the parking keys and rewards); a
// level's time limit is that of its first parking bay.
#include "game/driving/mission_manager.h"

namespace game {

class ParkingManager : public MissionManager {
 public:
  static void reflect(engine::ClassBuilder<ParkingManager>& c);

 protected:
  const MissionProgress& progress() const override { return kParkingProgress; }
  const char* modeKey() const override { return "ParkingMode"; }
  bool levelTimeLimit(engine::SceneObject& level, float& seconds) override;
};

}  // namespace game
