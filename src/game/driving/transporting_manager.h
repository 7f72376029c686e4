#pragma once
// Runs the truck-transport missions of a map (the shared mission manager with the transport keys and
// rewards); a level's time limit is that of its first delivery zone. With transport mode off its own object
// is switched off.
#include "game/driving/mission_manager.h"

namespace game {

class TransportingManager : public MissionManager {
 public:
  static void reflect(engine::ClassBuilder<TransportingManager>& c);

 protected:
  const MissionProgress& progress() const override { return kTransportProgress; }
  const char* modeKey() const override { return "TransportMode"; }
  void onModeOff() override;
  bool levelTimeLimit(engine::SceneObject& level, float& seconds) override;
};

}  // namespace game
