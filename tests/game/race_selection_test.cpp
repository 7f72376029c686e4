/*
 * Drives a track menu through a small JSON scene with three tracks and the labels and buttons that
 * show the browsed one. Each test stores its preferences, opens the menu, then calls the component
 * or presses keys and steps frames. Results are read from the interface, the stored preferences
 * and the name of the active scene. Money, unlocked tracks and scores pass through the
 * preferences, the last two under keys that begin with the track's index.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/game_fixture.h"
#include "game/garage/race_selection.h"

namespace {

// The order in "track" gives the indices used in keys and checks: 0 is Harbour for 5000, 1 is
// Chase for 0 and 2 is Hills for 20000. "NotMoney" starts switched off, so seeing it on means that
// a purchase was refused.
constexpr const char* kMenu = R"({"format": 1, "objects": [
  {"name": "Tracks", "components": [{"type": "AudioSource"}, {"type": "RaceSelection",
    "track": [{"name": "Harbour", "SceneName": "Track", "price": 5000},
              {"name": "Chase", "SceneName": "Demo", "price": 0},
              {"name": "Hills", "SceneName": "Hills", "price": 20000}],
    "TrackName": "UI/Name", "TrackPrice": "UI/Price", "StateText": "UI/State", "BestScoreText": "UI/Best",
    "TrackImage": "UI/Image", "Buy": "UI/Buy", "Select": "UI/Select", "NotMoney": "UI/NotMoney",
    "MoneyText": "UI/Money", "ButtonSound": "Click", "BuySound": "Click", "NotMoneySound": "Click"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Name", "components": [{"type": "Label"}]}, {"name": "Price", "components": [{"type": "Label"}]},
    {"name": "State", "components": [{"type": "Label"}]}, {"name": "Best", "components": [{"type": "Label"}]},
    {"name": "Money", "components": [{"type": "Label"}]}, {"name": "Image", "components": [{"type": "Image"}]},
    {"name": "Buy"}, {"name": "Select"}, {"name": "NotMoney", "active": false}]}]})";

struct Menu {
  gametest::GameWorld w;
  game::RaceSelection* tracks = nullptr;
  // Without a money value the key stays absent, which is not the same as storing 0. The
  // preferences are written before the menu opens, so it starts with them.
  explicit Menu(std::optional<int> money, std::initializer_list<std::pair<const char*, int>> keys = {}) {
    if (money) w.prefs().setInt("Money", *money);
    for (auto& [k, v] : keys) w.prefs().setInt(k, v);
    w.content->put("clips/Click.clip", R"({"format": 1, "duration": 0.1})");
    w.content->put("scenes/Demo.scene", R"({"format": 1, "objects": [{"name": "ChaseMap"}]})");
    w.open("MainMenu", kMenu);
    tracks = w->findActive("Tracks")->component<game::RaceSelection>();
  }
  // The label must be a child of "UI" that carries a Label, as nothing is checked before the
  // dereference.
  std::string text(const char* label) {
    return w->findByPath(std::string("UI/") + label)->component<engine::Label>()->text;
  }
  bool on(const char* path) { return w->findByPath(std::string("UI/") + path)->activeSelf(); }
};

// The cases sit on the edge of the price of 5000: the exact sum buys and leaves 0, 4999 is one
// short and stays untouched, and an absent balance counts as 0.
TEST(RaceSelection, BuysATrackWithTheStoredBalanceWhenItCoversThePrice) {
  struct Case {
    std::optional<int> money;
    bool bought;
    int after;
  };
  for (const Case& c : {Case{5000, true, 0}, Case{4999, false, 4999}, Case{std::nullopt, false, 0}}) {
    SCOPED_TRACE(c.money.value_or(-1));
    Menu m(c.money);
    EXPECT_EQ(m.text("Money"), std::to_string(c.money.value_or(0)) + " $");
    EXPECT_EQ(m.text("State"), "Locked");
    EXPECT_EQ(m.text("Price"), "5000 $");
    EXPECT_TRUE(m.on("Buy"));
    EXPECT_FALSE(m.on("Select"));
    m.tracks->BuyFunc();
    // The labels and buttons below are checked after one more frame.
    m.w->step(0.02f);
    EXPECT_EQ(m.w.prefs().getInt("Money", 0), c.after);
    EXPECT_EQ(m.w.prefs().getInt("0TrackUnlocked", 0), c.bought ? 1 : 0);
    EXPECT_EQ(m.on("NotMoney"), !c.bought);
    EXPECT_EQ(m.text("State"), c.bought ? "Unlocked" : "Locked");
    EXPECT_EQ(m.text("Price"), c.bought ? "" : "5000 $");
    EXPECT_EQ(m.on("Select"), c.bought);
    EXPECT_EQ(m.on("Buy"), !c.bought);
  }
}

TEST(RaceSelection, ChargesTheBalanceStoredAtThePurchaseNotTheCopyOfTheLastFrame) {
  Menu m(5000);
  // Spent elsewhere after this frame's read.
  m.w.prefs().setInt("Money", 1000);
  // The 5000 seen when the menu opened would cover the price, but the stored 1000 does not. The
  // purchase must be refused, with neither the balance nor the unlock key changed.
  m.tracks->BuyFunc();
  EXPECT_EQ(m.w.prefs().getInt("Money"), 1000);
  EXPECT_EQ(m.w.prefs().getInt("0TrackUnlocked", 0), 0);
  EXPECT_TRUE(m.on("NotMoney"));
}

TEST(RaceSelection, BrowsingWrapsAndAHeldArrowKeyMovesOneTrack) {
  Menu m(0, {{"2TrackScore", 41}, {"1TrackUnlocked", 1}});
  // Going back from track 0 wraps to 2, the last one, and Next below wraps from 2 to 0.
  m.tracks->Previous();
  m.w->step(0.02f);
  EXPECT_EQ(m.tracks->TrackSelected, 2);
  EXPECT_EQ(m.text("Name"), "Hills");
  EXPECT_EQ(m.text("Best"), "41");
  m.tracks->Next();
  EXPECT_EQ(m.tracks->TrackSelected, 0);
  m.w->input().pressKey(engine::Key::RightArrow);
  // The key stays down for five frames but the selection moves once, from 0 to 1.
  m.w->stepFrames(5, 0.02f);
  EXPECT_EQ(m.tracks->TrackSelected, 1);
  EXPECT_EQ(m.text("State"), "Unlocked");
  EXPECT_EQ(m.text("Best"), "0");
  EXPECT_TRUE(m.on("Select"));
  // Right is released before left is pressed, so only one arrow is held while the left one is
  // tested.
  m.w->input().releaseKey(engine::Key::RightArrow);
  m.w->input().pressKey(engine::Key::LeftArrow);
  m.w->stepFrames(2, 0.02f);
  EXPECT_EQ(m.tracks->TrackSelected, 0);
}

// Track 1 is shown as "Chase" but its SceneName is "Demo", so the test fails if the display name
// is used for loading.
TEST(RaceSelection, SelectOpensTheBrowsedTracksScene) {
  Menu m(0, {{"1TrackUnlocked", 1}});
  m.tracks->Next();
  m.tracks->SelectFunc();
  m.w->stepFrames(2, 0.02f);
  EXPECT_EQ(m.w->activeSceneName(), "Demo");
}

}  // namespace
