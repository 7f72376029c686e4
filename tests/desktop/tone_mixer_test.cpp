/*
 * Mixes tones into plain sample buffers and measures the result: upward zero crossings give the
 * pitch, the peak gives the volume, and the number of loud samples shows how long a tone lasts or
 * fades.
 */
#include "desktop/tone_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

using desktop::ToneMixer;

namespace {

constexpr int kRate = 48000;

struct Heard {
  int loudSamples = 0;  // above a small threshold
  int upCrossings = 0;
  float peak = 0;
};

// Each call moves the mixer on by the given number of samples, so successive calls hear successive
// stretches of sound.
Heard listen(ToneMixer& m, int samples) {
  std::vector<float> out(static_cast<size_t>(samples), 0.0f);
  m.mix(out.data(), samples);
  Heard h;
  for (size_t i = 0; i < out.size(); ++i) {
    if (std::fabs(out[i]) > 1e-3f) ++h.loudSamples;
    // Testing below zero, then zero or above, counts a rise once even when a sample is exactly 0:
    // -0.1, 0, 0.1 is one crossing.
    if (i > 0 && out[i - 1] < 0 && out[i] >= 0) ++h.upCrossings;
    h.peak = std::max(h.peak, std::fabs(out[i]));
  }
  return h;
}

TEST(ToneMixer, ATonePlaysItsPitchForItsLengthThenFallsSilent) {
  ToneMixer m(kRate);
  uint64_t id = m.start(1000, 0.1f, 0.5f);
  Heard first = listen(m, kRate / 10);
  EXPECT_NEAR(first.upCrossings, 100, 1);
  EXPECT_NEAR(first.peak, 0.5f, 0.01f);
  // Of 4800 samples, 600 may be quiet, which leaves room for those near each zero crossing.
  EXPECT_GT(first.loudSamples, kRate / 10 - 600);
  EXPECT_FALSE(m.playing(id));
  EXPECT_EQ(listen(m, 1000).loudSamples, 0);
}

TEST(ToneMixer, ALoopingTonePlaysUntilStoppedAndThenFadesOutQuickly) {
  ToneMixer m(kRate);
  // A length of 0 means the tone has no end of its own.
  uint64_t id = m.start(440, 0, 0.3f);
  EXPECT_NEAR(listen(m, kRate).upCrossings, 440, 1);
  EXPECT_TRUE(m.playing(id));
  m.stop(id);
  Heard tail = listen(m, kRate / 10);
  // That is 480 samples, or a hundredth of a second.
  EXPECT_LT(tail.loudSamples, kRate / 100);
  EXPECT_FALSE(m.playing(id));
}

TEST(ToneMixer, APlayingToneTakesANewPitchAndGlidesToANewVolumeWithoutAJump) {
  ToneMixer m(kRate);
  uint64_t id = m.start(200, 0, 0.1f);
  listen(m, kRate / 10);
  m.change(id, 400, 0.5f);
  std::vector<float> out(kRate / 10, 0.0f);
  m.mix(out.data(), static_cast<int>(out.size()));
  float biggestStep = 0;
  for (size_t i = 1; i < out.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(out[i] - out[i - 1]));
  // A 400 Hz sine at half scale moves at most 0.026 a sample; a volume jump would move far more at once.
  EXPECT_LT(biggestStep, 0.035f);
  Heard h = listen(m, kRate / 10);
  EXPECT_NEAR(h.upCrossings, 40, 1);
  EXPECT_NEAR(h.peak, 0.5f, 0.01f);
  m.change(12345, 300, 1);  // no such tone: nothing starts
  EXPECT_EQ(m.sounding(), 1u);
}

}  // namespace
