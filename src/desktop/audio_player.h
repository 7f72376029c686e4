#pragma once
// Makes the world's audio sources heard through SDL audio: each new play of a source (its play count went up)
// starts a tone of the clip's pitch and length, and a source that stops or goes away silences its tone.
// Without an audio device the game runs silent.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "desktop/tone_mixer.h"
#include "engine/render.h"
#include "engine/world.h"

namespace desktop {

class AudioPlayer {
 public:
  // Opens the default output device; `warning` tells why there is none.
  explicit AudioPlayer(std::string& warning);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  bool available() const { return device_ != 0; }
  // Once per frame, after the world stepped.
  void update(engine::World& world);

 private:
  struct Voice {
    std::shared_ptr<engine::Lifetime> life;
    uint64_t playCount = 0;
    uint64_t tone = 0;
    bool seen = false;
  };
  static void callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  std::unique_ptr<ToneMixer> mixer_;
  std::unordered_map<const engine::AudioSource*, Voice> voices_;
};

}  // namespace desktop
