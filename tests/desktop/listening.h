#pragma once
// What a test hears of a tone mixer: the pitch as upward zero crossings (when one tone plays) and the loudest
// sample.
#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/tone_mixer.h"

namespace desktoptest {

constexpr int kListenRate = 48000;

struct Heard {
  int crossings = 0;
  float peak = 0;
};

inline Heard listen(desktop::ToneMixer& m, float seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * kListenRate), 0.0f);
  m.mix(out.data(), static_cast<int>(out.size()));
  Heard h;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i > 0 && out[i - 1] < 0 && out[i] >= 0) ++h.crossings;
    h.peak = std::max(h.peak, std::fabs(out[i]));
  }
  return h;
}

}  // namespace desktoptest
