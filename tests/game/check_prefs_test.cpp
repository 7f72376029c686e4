/*
 * Opens a scene holding one CheckPrefs component and compares its log with preferences of three
 * types stored beforehand.
 */
#include <gtest/gtest.h>

#include "game/game_fixture.h"

TEST(CheckPrefs, LogsEveryCloudKeyReadAsEachType) {
  gametest::GameWorld w;
  w.prefs().setInt("Money", 1500);
  w.prefs().setString("CarSelected", "x");
  w.prefs().setFloat("M3", 2.5f);
  w.open("Diag", R"({"format": 1, "objects": [{"name": "D", "components": [{"type": "CheckPrefs"}]}]})");
  auto lines = w->log().texts(engine::LogLevel::Info);
  ASSERT_EQ(lines.size(), 36u);
  // A key read as a type it does not hold gives that read's default, so just one of the three
  // parts shows the stored value.
  EXPECT_EQ(lines[0], "Key: Money, Value: Not a string or 1500 or -1");
  EXPECT_EQ(lines[1], "Key: CarUnlocked, Value: Not a string or -1 or -1");
  EXPECT_EQ(lines[2], "Key: CarSelected, Value: x or -1 or -1");
  EXPECT_EQ(lines[10], "Key: M3, Value: Not a string or -1 or 2.5");
  EXPECT_EQ(lines[35], "Key: RS5, Value: Not a string or -1 or -1");
}
