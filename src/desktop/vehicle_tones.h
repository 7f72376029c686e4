#pragma once
// The sound of the vehicles being driven, made from their readings rather than from clips: an engine tone
// whose pitch follows the revolutions and whose volume follows the throttle, a squeal while the tyres slide,
// and one short low thud for each hard contact.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "desktop/tone_mixer.h"
#include "engine/vehicle_controller.h"
#include "engine/world.h"

namespace desktop {

class VehicleTones {
 public:
  // Tyre slip (0..1) above which the tyres squeal, and the impact (0..1) from which a contact thuds.
  static constexpr float kSquealSlip = 0.3f;
  static constexpr float kThudImpact = 0.2f;
  // Once per frame, after the world stepped; the caller holds the mixer's lock.
  void update(engine::World& world, ToneMixer& mixer);

 private:
  struct Voice {
    std::shared_ptr<engine::Lifetime> life;
    uint64_t engine = 0;
    uint64_t squeal = 0;
    // The contact that last thudded, so that each sounds once however many frames it lasts.
    uint64_t thuddedContact = 0;
    bool seen = false;
  };
  static void silence(Voice& v, ToneMixer& mixer);
  std::unordered_map<const engine::VehicleController*, Voice> voices_;
};

}  // namespace desktop
