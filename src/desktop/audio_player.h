#pragma once
// Makes the world's audio sources and driven vehicles heard through SDL audio, as the tones SourceTones and
// VehicleTones pick. Without an audio device the game runs silent.
#include <SDL.h>

#include <memory>
#include <string>

#include "desktop/source_tones.h"
#include "desktop/tone_mixer.h"
#include "desktop/vehicle_tones.h"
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
  static void callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  std::unique_ptr<ToneMixer> mixer_;
  SourceTones sources_;
  VehicleTones vehicles_;
};

}  // namespace desktop
