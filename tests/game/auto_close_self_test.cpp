#include "game/garage/auto_close_self.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/time.h"
#include "game/game_fixture.h"

namespace {

// Binary fractions keep the game time exact, so "5 s after" falls on one frame.
constexpr float kFrame = 0.25f;

TEST(AutoCloseSelf, HidesItsPanelOnTheFirstFrameTheTimeHasPassedSinceItWasShown) {
  struct Case {
    const char* name;
    const char* settings;
    float timeScale;
    // Game seconds after the first showing at which the panel is hidden and shown again; negative for none.
    float reshowAfter;
    // Frames after the last showing until the panel is hidden.
    int framesShown;
  };
  const Case cases[] = {
      {"default time", "", 1.0f, -1, 20},
      {"a set time", R"(, "deactivateTime": 1.5)", 1.0f, -1, 6},
      {"scaled game time", "", 0.5f, -1, 40},
      {"shown again before the time is up", "", 1.0f, 3.0f, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gametest::GameWorld w;
    w.open("MainMenu", std::string(R"({"format": 1, "objects": [{"name": "Notice", "active": false,
        "components": [{"type": "AutoCloseSelf")") +
                           c.settings + "}]}]}");
    w->time().setTimeScale(c.timeScale);
    auto* notice = w->findByPath("Notice");
    auto* close = notice->component<game::AutoCloseSelf>();
    w->stepFrames(3, kFrame);
    EXPECT_FALSE(close->isActive);

    notice->setActive(true);
    EXPECT_TRUE(close->isActive);
    if (c.reshowAfter >= 0) {
      w->stepSeconds(c.reshowAfter, kFrame);
      ASSERT_TRUE(notice->activeSelf());
      notice->setActive(false);
      notice->setActive(true);
    }
    EXPECT_EQ(close->activationTime, w->time().time());
    w->stepFrames(c.framesShown - 1, kFrame);
    EXPECT_TRUE(notice->activeSelf());
    w->step(kFrame);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FALSE(close->isActive);
  }
}

}  // namespace
