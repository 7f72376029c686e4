/*
 * Plays the game's tones through a mono float output, which SDL's audio thread fills from a
 * ToneMixer. Once a frame update() lets the source and vehicle tones change that mixer under the
 * device lock, so no mixing runs meanwhile. Without a device mixer_ stays null and update()
 * returns at once.
 */
#include "desktop/audio_player.h"

#include <algorithm>

#include "desktop/stderr_hold.h"

namespace desktop {

AudioPlayer::AudioPlayer(std::string& warning) {
  StderrHold hold;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warning = std::string("no audio: ") + SDL_GetError();
    return;
  }
  initialised_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioPlayer::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    warning = std::string("no audio device, so the game plays without sound (") + SDL_GetError() + ")";
    return;
  }
  // SDL opens the device paused, so the callback first runs after the mixer it dereferences
  // exists.
  mixer_ = std::make_unique<ToneMixer>(have.freq);
  SDL_PauseAudioDevice(device_, 0);
}

AudioPlayer::~AudioPlayer() {
  // Closing stops the callback before the members it uses are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioPlayer::callback(void* self, Uint8* stream, int bytes) {
  auto* player = static_cast<AudioPlayer*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  int count = bytes / static_cast<int>(sizeof(float));
  std::fill(out, out + count, 0.0f);
  player->mixer_->mix(out, count);
}

void AudioPlayer::update(engine::World& world) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  sources_.update(world, *mixer_);
  vehicles_.update(world, *mixer_);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace desktop
