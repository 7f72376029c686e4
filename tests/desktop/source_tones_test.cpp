#include "desktop/source_tones.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine_fixture.h"

using desktop::SourceTones;
using desktop::ToneMixer;
using enginetest::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 48000;

struct Heard {
  int crossings = 0;  // upward zero crossings: the pitch, when one tone plays
  float peak = 0;
};

Heard listen(ToneMixer& m, float seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
  m.mix(out.data(), static_cast<int>(out.size()));
  Heard h;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i > 0 && out[i - 1] < 0 && out[i] >= 0) ++h.crossings;
    h.peak = std::max(h.peak, std::fabs(out[i]));
  }
  return h;
}

struct Fixture {
  TestWorld world;
  ToneMixer mixer{kRate};
  SourceTones tones;
  engine::AudioSource* horn = nullptr;

  Fixture() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->pitchHz = 500;
    clip->duration = 2;
    horn = world->createObject("Horn")->addComponent<engine::AudioSource>();
    horn->clip = clip;
  }
  void frame() {
    world->step(kFrame);
    tones.update(*world, mixer);
  }
};

TEST(SourceTones, EachPlayStartsItsClipsToneAndStoppingEndsIt) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> after;
    int expected;  // crossings in a tenth of a second
  };
  const Case cases[] = {
      {"a play sounds the clip's pitch", [](Fixture&) {}, 50},
      {"a source that stops falls silent", [](Fixture& f) { f.horn->stop(); }, 0},
      {"a source that is switched off falls silent", [](Fixture& f) { f.horn->object().setActive(false); },
       0},
      {"a destroyed source falls silent", [](Fixture& f) { f.world->destroy(&f.horn->object()); }, 0},
      {"playing again restarts rather than adds a tone", [](Fixture& f) { f.horn->play(); }, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.frame();
    EXPECT_EQ(listen(f.mixer, 0.1f).peak, 0) << "nothing plays before the first play";
    f.horn->play();
    f.frame();
    c.after(f);
    f.frame();
    listen(f.mixer, 0.01f);  // past the few milliseconds a stopped tone takes to fade
    Heard h = listen(f.mixer, 0.1f);
    EXPECT_NEAR(h.crossings, c.expected, 1);
    // One source makes one tone at a time, at a fifth of full scale.
    EXPECT_LE(h.peak, 0.201f);
  }
}

}  // namespace
