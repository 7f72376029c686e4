#pragma once
// Which tones the world's audio sources should be making: each new play of a source (its play count went up)
// starts a tone of the clip's pitch and length, replacing the source's previous one; a source that stops, is
// switched off or goes away silences its tone.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "desktop/tone_mixer.h"
#include "engine/render.h"
#include "engine/world.h"

namespace desktop {

class SourceTones {
 public:
  // Once per frame, after the world stepped; the caller holds the mixer's lock.
  void update(engine::World& world, ToneMixer& mixer);

 private:
  struct Voice {
    std::shared_ptr<engine::Lifetime> life;
    uint64_t playCount = 0;
    uint64_t tone = 0;
    bool seen = false;
  };
  std::unordered_map<const engine::AudioSource*, Voice> voices_;
};

}  // namespace desktop
