#pragma once
// Plays an editor-set clip on a screen's audio source: the clip becomes the source's clip and starts from the
// beginning. A screen set up without sounds leaves the clip or the source unset, and then nothing plays.
#include <memory>

#include "engine/render.h"

namespace game {

inline void playClip(const engine::Ref<engine::AudioSource>& source,
                     const std::shared_ptr<const engine::AudioClip>& clip) {
  engine::AudioSource* s = source.get();
  if (!s || !clip) return;
  s->clip = clip;
  s->play();
}

}  // namespace game
