#include "desktop/audio_player.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace desktop {

namespace {

// The sound libraries under SDL (alsa-lib, the sound server clients) print their own complaints to standard
// error when there is no device, a dozen lines a start. While the device opens, standard error goes to a
// scratch file; afterwards the game's own log lines that other threads wrote meanwhile are passed on and the
// rest is dropped: the player gets our one line about the device instead.
class StderrHold {
 public:
  StderrHold() {
    std::fflush(stderr);
    scratch_ = std::tmpfile();
    saved_ = scratch_ ? ::dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || ::dup2(::fileno(scratch_), STDERR_FILENO) < 0) release();
  }
  ~StderrHold() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    std::rewind(scratch_);
    char line[4096];
    while (std::fgets(line, sizeof line, scratch_)) {
      std::string_view text(line);
      if (text.starts_with("[info] ") || text.starts_with("[warning] ") || text.starts_with("[error] "))
        std::fputs(line, stderr);
    }
    release();
  }
  StderrHold(const StderrHold&) = delete;
  StderrHold& operator=(const StderrHold&) = delete;

 private:
  void release() {
    if (saved_ >= 0) ::close(saved_);
    if (scratch_) std::fclose(scratch_);
    saved_ = -1;
    scratch_ = nullptr;
  }

  std::FILE* scratch_ = nullptr;
  int saved_ = -1;
};

}  // namespace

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
  SDL_LockAudioDevice(device_);
  sources_.update(world, *mixer_);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace desktop
