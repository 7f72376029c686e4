#include "desktop/audio_player.h"

#include <algorithm>
#include <cstring>

#include "engine/render.h"

namespace desktop {

namespace {
// Pure sines are loud; this keeps a few at once clear of clipping.
constexpr float kToneGain = 0.2f;
}  // namespace

AudioPlayer::AudioPlayer(std::string& warning) {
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
    warning = std::string("no audio device: ") + SDL_GetError();
    return;
  }
  mixer_ = std::make_unique<ToneMixer>(have.freq);
  SDL_PauseAudioDevice(device_, 0);
}

AudioPlayer::~AudioPlayer() {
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
  for (auto& [source, voice] : voices_) voice.seen = false;
  SDL_LockAudioDevice(device_);
  for (auto* s : world.findComponents<engine::AudioSource>()) {
    if (!s->enabled()) continue;
    auto [it, added] = voices_.try_emplace(s);
    Voice& v = it->second;
    v.seen = true;
    if (added || v.life != s->lifetime()) {
      // A new source, or a new one at the address of a destroyed one: it has not been heard yet.
      v = Voice{s->lifetime(), 0, 0, true};
    }
    if (s->playCount() != v.playCount && s->isPlaying() && s->clip) {
      mixer_->stop(v.tone);
      float seconds = s->loop ? 0 : s->clip->duration;
      v.tone = mixer_->start(s->clip->pitchHz, seconds, s->volume * kToneGain);
    } else if (!s->isPlaying() && v.tone) {
      mixer_->stop(v.tone);
      v.tone = 0;
    }
    v.playCount = s->playCount();
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.seen) {
      // Gone, switched off or disabled: its sound ends with it.
      mixer_->stop(it->second.tone);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  SDL_UnlockAudioDevice(device_);
}

}  // namespace desktop
