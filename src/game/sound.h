#pragma once
// Plays an editor-set clip on a screen's audio source: the clip becomes the source's clip and starts from the
// beginning. A screen set up without sounds leaves the clip or the source unset, and then nothing plays.
#include <memory>
#include <vector>

#include "engine/render.h"

namespace game {

inline void playClip(const engine::Ref<engine::AudioSource>& source,
                     const std::shared_ptr<const engine::AudioClip>& clip) {
  engine::AudioSource* s = source.get();
  if (!s || !clip) return;
  s->clip = clip;
  s->play();
}

// Plays the clip at `next` and moves `next` on, back to the first after the last (a fit plays the wrenches in
// turn). An index a scene set past the list starts again at the first.
inline void playInTurn(const engine::Ref<engine::AudioSource>& source,
                       const std::vector<std::shared_ptr<const engine::AudioClip>>& clips, int& next) {
  if (clips.empty()) return;
  if (next < 0 || next >= static_cast<int>(clips.size())) next = 0;
  playClip(source, clips[static_cast<size_t>(next)]);
  next = next + 1 >= static_cast<int>(clips.size()) ? 0 : next + 1;
}

}  // namespace game
