/*
 * Takes one AudioSource through play, stop, switching off and destruction, and listens to what
 * SourceTones makes the ToneMixer produce. The zero crossings of the mixed samples show the pitch
 * and their peak the loudness, so a silent source must give zero crossings.
 */
#include "desktop/source_tones.h"

#include <gtest/gtest.h>

#include <cmath>

#include "desktop/listening.h"
#include "engine/engine_fixture.h"

using desktop::SourceTones;
using desktop::ToneMixer;
using desktoptest::Heard;
using desktoptest::listen;
using enginetest::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = desktoptest::kListenRate;

struct Fixture {
  TestWorld world;
  ToneMixer mixer{kRate};
  SourceTones tones;
  engine::AudioSource* horn = nullptr;

  // The clip's 2 seconds outlast all the listening in a case, so silence comes from the action
  // under test and not from the clip's end.
  Fixture() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->pitchHz = 500;
    clip->duration = 2;
    horn = world->createObject("Horn")->addComponent<engine::AudioSource>();
    horn->clip = clip;
  }
  // The world steps first, so update sees the source as this frame left it.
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
    // The frame before has started the tone, so the action meets one that is already sounding.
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
