#pragma once
// Sums the tones that stand in for audio clips: a sine at the clip's pitch for the clip's length (or until
// stopped, when looping), with a few milliseconds of fade at both ends so that starts and stops do not click.
// A playing tone can change pitch and volume; its volume glides to the new one over the same few
// milliseconds.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

class ToneMixer {
 public:
  explicit ToneMixer(int sampleRate) : rate_(sampleRate) {}
  // A duration of 0 or less plays until stop(). Returns the tone's id.
  uint64_t start(float pitchHz, float seconds, float volume);
  void stop(uint64_t id);
  void change(uint64_t id, float pitchHz, float volume);
  bool playing(uint64_t id) const;
  // How many tones sound now.
  size_t sounding() const { return tones_.size(); }
  // Adds the next `count` mono samples to `out`.
  void mix(float* out, int count);

 private:
  struct Tone {
    uint64_t id;
    double phase, step;
    int64_t remaining;  // samples; -1 plays until stopped
    int64_t age;
    int64_t fadeOut;  // samples left of the closing fade; -1 while not closing
    float volume;
    float targetVolume;
  };
  double stepFor(float pitchHz) const;
  int rate_;
  uint64_t nextId_ = 1;
  std::vector<Tone> tones_;
};

}  // namespace desktop
