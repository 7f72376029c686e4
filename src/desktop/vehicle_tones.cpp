#include "desktop/vehicle_tones.h"

#include <algorithm>

namespace desktop {

namespace {
// An engine hums from a low note at idle to a snarl near the red line; it never quite falls silent while it
// runs, and the throttle makes it louder.
constexpr float kEngineBaseHz = 60;
constexpr float kEngineHzPerRpm = 1.0f / 25;
constexpr float kEngineIdleGain = 0.06f;
constexpr float kEngineThrottleGain = 0.12f;
constexpr float kSquealHz = 1150;
constexpr float kSquealGain = 0.1f;
constexpr float kThudHz = 55;
constexpr float kThudSeconds = 0.15f;
constexpr float kThudGain = 0.35f;
}  // namespace

void VehicleTones::silence(Voice& v, ToneMixer& mixer) {
  mixer.stop(v.engine);
  mixer.stop(v.squeal);
  v.engine = v.squeal = 0;
}

void VehicleTones::update(engine::World& world, ToneMixer& mixer) {
  for (auto& entry : voices_) entry.second.seen = false;
  for (auto* c : world.findComponents<engine::VehicleController>()) {
    // Only the vehicles someone drives are heard: a street full of idling traffic would drown them out.
    if (!c->enabled() || !c->inputEnabled) continue;
    auto [it, added] = voices_.try_emplace(c);
    Voice& v = it->second;
    // A vehicle at the address of a destroyed one is a new vehicle; its earlier contacts make no thud.
    if (added || v.life != c->lifetime()) {
      silence(v, mixer);
      v = Voice{c->lifetime(), 0, 0, c->contactCount(), false};
    }
    v.seen = true;

    float rpm = c->engineRpm();
    if (rpm > 0) {
      float pitch = kEngineBaseHz + rpm * kEngineHzPerRpm;
      float volume = kEngineIdleGain + kEngineThrottleGain * std::clamp(c->throttleLevel(), 0.0f, 1.0f);
      if (!v.engine)
        v.engine = mixer.start(pitch, 0, volume);
      else
        mixer.change(v.engine, pitch, volume);
    } else if (v.engine) {
      mixer.stop(v.engine);
      v.engine = 0;
    }

    float slip = c->tyreSlip();
    if (slip > kSquealSlip) {
      float volume = kSquealGain * std::min(1.0f, (slip - kSquealSlip) / (1 - kSquealSlip) + 0.3f);
      if (!v.squeal)
        v.squeal = mixer.start(kSquealHz, 0, volume);
      else
        mixer.change(v.squeal, kSquealHz, volume);
    } else if (v.squeal) {
      mixer.stop(v.squeal);
      v.squeal = 0;
    }

    if (c->contactCount() != v.thuddedContact && c->lastContactImpact() >= kThudImpact) {
      mixer.start(kThudHz, kThudSeconds, kThudGain * c->lastContactImpact());
      v.thuddedContact = c->contactCount();
    }
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    silence(it->second, mixer);
    it = voices_.erase(it);
  }
}

}  // namespace desktop
