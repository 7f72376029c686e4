/*
 * Runs a list of sine oscillators: start() appends one, mix() advances it sample by sample and
 * erases it once it has ended. stop() only arms a fade countdown and change() only sets a new step
 * and target volume, so both are heard from the next mix() on. The list has no lock of its own, so
 * calls from different threads must be serialised by the callers.
 */
#include "desktop/tone_mixer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFadeSeconds = 0.005;
}  // namespace

uint64_t ToneMixer::start(float pitchHz, float seconds, float volume) {
  Tone t;
  t.id = nextId_++;
  t.phase = 0;
  t.step = stepFor(pitchHz);
  t.remaining = seconds > 0 ? static_cast<int64_t>(std::llround(seconds * rate_)) : -1;
  t.age = 0;
  t.fadeOut = -1;
  t.volume = std::clamp(volume, 0.0f, 1.0f);
  t.targetVolume = t.volume;
  tones_.push_back(t);
  return t.id;
}

void ToneMixer::stop(uint64_t id) {
  auto fade = static_cast<int64_t>(kFadeSeconds * rate_);
  // A tone already fading keeps its countdown, so a repeated stop() does not restart the fade.
  for (auto& t : tones_)
    if (t.id == id && t.fadeOut < 0) t.fadeOut = fade;
}

void ToneMixer::change(uint64_t id, float pitchHz, float volume) {
  for (auto& t : tones_)
    if (t.id == id) {
      t.step = stepFor(pitchHz);
      t.targetVolume = std::clamp(volume, 0.0f, 1.0f);
    }
}

double ToneMixer::stepFor(float pitchHz) const {
  // Radians per sample: 440 Hz at a rate of 48000 gives about 0.0576.
  return kTwoPi * std::clamp(static_cast<double>(pitchHz), 1.0, rate_ / 2.0) / rate_;
}

bool ToneMixer::playing(uint64_t id) const {
  return std::any_of(tones_.begin(), tones_.end(), [id](const Tone& t) { return t.id == id; });
}

void ToneMixer::mix(float* out, int count) {
  const double fade = kFadeSeconds * rate_;
  for (auto& t : tones_) {
    for (int i = 0; i < count; ++i) {
      if (t.remaining == 0 || t.fadeOut == 0) break;
      // The smallest of the ramps wins: at a rate of 48000 a fade is 240 samples, so age 120
      // allows at most half gain.
      double gain = std::min(1.0, static_cast<double>(t.age) / fade);
      if (t.remaining > 0) gain = std::min(gain, static_cast<double>(t.remaining) / fade);
      if (t.fadeOut > 0) gain = std::min(gain, static_cast<double>(t.fadeOut--) / fade);
      if (t.volume != t.targetVolume) {
        float glide = static_cast<float>(1.0 / fade);
        t.volume = t.volume < t.targetVolume ? std::min(t.targetVolume, t.volume + glide)
                                             : std::max(t.targetVolume, t.volume - glide);
      }
      out[i] += static_cast<float>(std::sin(t.phase) * gain * t.volume);
      t.phase = std::fmod(t.phase + t.step, kTwoPi);
      ++t.age;
      if (t.remaining > 0) --t.remaining;
    }
  }
  tones_.erase(std::remove_if(tones_.begin(), tones_.end(),
                              [](const Tone& t) { return t.remaining == 0 || t.fadeOut == 0; }),
               tones_.end());
}

}  // namespace desktop
