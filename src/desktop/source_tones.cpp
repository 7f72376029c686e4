#include "desktop/source_tones.h"

namespace desktop {

namespace {
// Pure sines are loud; this keeps a few at once clear of clipping.
constexpr float kToneGain = 0.2f;
}  // namespace

void SourceTones::update(engine::World& world, ToneMixer& mixer) {
  for (auto& entry : voices_) entry.second.seen = false;
  for (auto* s : world.findComponents<engine::AudioSource>()) {
    if (!s->enabled()) continue;
    auto [it, added] = voices_.try_emplace(s);
    Voice& v = it->second;
    // A source at the address of a destroyed one is a new source that has not been heard yet.
    if (added || v.life != s->lifetime()) v = Voice{s->lifetime(), 0, 0, false};
    v.seen = true;
    if (s->playCount() != v.playCount && s->isPlaying() && s->clip) {
      mixer.stop(v.tone);
      v.tone = mixer.start(s->clip->pitchHz, s->loop ? 0 : s->clip->duration, s->volume * kToneGain);
    } else if (!s->isPlaying() && v.tone) {
      mixer.stop(v.tone);
      v.tone = 0;
    }
    v.playCount = s->playCount();
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    mixer.stop(it->second.tone);
    it = voices_.erase(it);
  }
}

}  // namespace desktop
