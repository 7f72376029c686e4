/*
 * Checks the level selection screen: which level buttons can be pressed, what choosing a mode or
 * level stores, and how finishing a level raises the reached count. selectScene() builds one panel
 * of buttons for parking and one for transport, each button bound to a CarSelect method with its
 * level number. Screen stores the starting preferences before it opens that scene, because the
 * buttons are set from the counts found then. Tests click buttons or call CarSelect directly and
 * compare preferences, panels and log.
 */
#include "game/garage/car_select.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "game/game_fixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kParkingLevels = 15;
constexpr int kTransportLevels = 3;
// The look the scene gives a level button before the screen makes it opaque.
constexpr float kDimmed = 0.4f;

// Level button `level` of a panel: a dimmed image, the alpha switch and a binding that chooses the level.
nlohmann::json levelButton(const std::string& panel, int level, const char* method) {
  using nlohmann::json;
  std::string name = "Level" + std::to_string(level);
  // A click calls the named method on the CarSelect of Modes with the level as argument; for
  // parking level 3 this is ChooseParkingLevel(3).
  json choose = {{"target", "Modes"}, {"component", "CarSelect"}, {"method", method}, {"arg", level}};
  json image = {{"type", "Image"}, {"color", {1, 1, 1, kDimmed}}};
  json button = {{"type", "Button"}, {"onClick", json::array({choose})}};
  json alpha = {{"type", "ButtonAlphaMaxxer"}, {"image", "Canvas/" + panel + "/" + name}};
  return {{"name", name}, {"components", json::array({image, button, alpha})}};
}

std::string selectScene() {
  using nlohmann::json;
  json parking = json::array(), transport = json::array(), parkingPaths = json::array(),
       transportPaths = json::array();
  // Buttons and paths are filled in the same loop, so entry n - 1 of the path list leads to the
  // button of level n.
  for (int level = 1; level <= kParkingLevels; ++level) {
    parking.push_back(levelButton("ParkingLevelsUI", level, "ChooseParkingLevel"));
    parkingPaths.push_back("Canvas/ParkingLevelsUI/Level" + std::to_string(level));
  }
  for (int level = 1; level <= kTransportLevels; ++level) {
    transport.push_back(levelButton("TransportLevelsUI", level, "ChooseTransportLevel"));
    transportPaths.push_back("Canvas/TransportLevelsUI/Level" + std::to_string(level));
  }
  json modes = {{"type", "CarSelect"},
                {"PlayModesUI", "Canvas/PlayModesUI"},
                {"ParkingLevelsUI", "Canvas/ParkingLevelsUI"},
                {"TransportLevelsUI", "Canvas/TransportLevelsUI"},
                {"ParkinglevelButtons", parkingPaths},
                {"TransportlevelButtons", transportPaths}};
  // Both level panels start inactive, with the mode panel shown. The paths given to CarSelect
  // above must match the names nested here.
  json canvas = {{"name", "Canvas"},
                 {"components", {{{"type", "Canvas"}}}},
                 {"children",
                  {{{"name", "PlayModesUI"}},
                   {{"name", "ParkingLevelsUI"}, {"active", false}, {"children", parking}},
                   {{"name", "TransportLevelsUI"}, {"active", false}, {"children", transport}}}}};
  return json{{"format", 1}, {"objects", {{{"name", "Modes"}, {"components", {modes}}}, canvas}}}.dump();
}

struct Screen {
  gametest::GameWorld w;

  explicit Screen(const std::function<void(engine::Prefs&)>& before = {}) {
    if (before) before(w.prefs());
    w.open("MainMenu", selectScene());
  }
  // Looked up again on each call, so it also finds the component after a test has loaded the scene
  // a second time.
  game::CarSelect& select() { return *w->findByPath("Modes")->component<game::CarSelect>(); }
  engine::SceneObject& level(const std::string& panel, int n) {
    return *w->findByPath("Canvas/" + panel + "/Level" + std::to_string(n));
  }
  // The levels whose buttons can be pressed, each checked for the opaque look that goes with it.
  std::vector<int> usable(const std::string& panel, int count) {
    // Levels are collected in rising order, so the result can be compared directly with upTo().
    // Buttons in a hidden panel are read as well, which the tests need because the level panels
    // start inactive.
    std::vector<int> out;
    for (int n = 1; n <= count; ++n) {
      auto& o = level(panel, n);
      bool on = o.component<engine::Button>()->interactable;
      EXPECT_EQ(o.component<engine::Image>()->color.a, on ? 1.0f : kDimmed) << panel << " level " << n;
      if (on) out.push_back(n);
    }
    return out;
  }
  bool shown(const std::string& panel) { return w->findByPath("Canvas/" + panel)->activeSelf(); }
  void click(const std::string& panel, int n) { level(panel, n).component<engine::Button>()->click(); }
  // A result of -1 marks a key that was never stored, which a default of 0 would not tell from a
  // stored 0.
  int pref(const char* key) { return w.prefs().getInt(key, -1); }
};

// Returns 1 to n, and an empty list for n below 1.
std::vector<int> upTo(int n) {
  std::vector<int> out;
  for (int i = 1; i <= n; ++i) out.push_back(i);
  return out;
}

// A count above the number of buttons opens all of them: 40 opens the 15 parking levels and 4 the
// 3 transport levels. Zero or less opens none, while a missing count behaves like 1.
TEST(CarSelect, LevelButtonsUpToTheReachedCountCanBeChosen) {
  struct Case {
    const char* name;
    std::optional<int> parkingReached;
    std::optional<int> transportReached;
    std::vector<int> parking;
    std::vector<int> transport;
  };
  const Case cases[] = {
      {"no stored progress", std::nullopt, std::nullopt, {1}, {1}},
      {"some levels finished", 3, 2, {1, 2, 3}, {1, 2}},
      {"more than the buttons", 40, 4, upTo(kParkingLevels), upTo(kTransportLevels)},
      {"zero", 0, 0, {}, {}},
      {"below zero", -2, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s([&](engine::Prefs& p) {
      if (c.parkingReached) p.setInt("ParkinglevelReached", *c.parkingReached);
      if (c.transportReached) p.setInt("TransportlevelReached", *c.transportReached);
      // Only the parking choice is stored, so the screen must load 2 for it and show 0 for
      // transport.
      p.setInt("CurrentParkingLevel", 2);
    });
    EXPECT_EQ(s.usable("ParkingLevelsUI", kParkingLevels), c.parking);
    EXPECT_EQ(s.usable("TransportLevelsUI", kTransportLevels), c.transport);
    EXPECT_EQ(s.select().CurrentParkingLevel, 2);
    EXPECT_EQ(s.select().CurrentTransportLevel, 0);
    EXPECT_TRUE(s.w->log().lines().empty());
  }
}

TEST(CarSelect, ModeButtonsStoreTheirFlagAndSwapThePanels) {
  struct Step {
    void (game::CarSelect::*press)();
    int parking, transport, vehicle;
    bool modes, parkingLevels, transportLevels;
  };
  using S = game::CarSelect;
  const Step steps[] = {
      {&S::ParkingModeOn, 1, 0, 1, false, true, false},
      {&S::ParkingModeOff, 0, 0, 1, true, false, false},
      {&S::TransportModeOn, 0, 1, 1, false, false, true},
      // One mode at a time: turning one on turns the other off.
      {&S::ParkingModeOn, 1, 0, 1, false, true, false},
      {&S::TransportModeOn, 0, 1, 1, false, false, true},
      {&S::TransportModeOff, 0, 0, 1, true, false, false},
  };
  // One screen runs through the steps in order, so each later step starts from the flags and
  // panels the previous one left. In step 3 parking is turned on while transport is still on from
  // step 2.
  Screen s;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& st = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    (s.select().*st.press)();
    EXPECT_EQ(s.w.prefs().getInt("ParkingMode"), st.parking);
    EXPECT_EQ(s.w.prefs().getInt("TransportMode"), st.transport);
    EXPECT_EQ(s.w.prefs().getInt("VehicleMode"), st.vehicle);
    EXPECT_EQ(s.shown("PlayModesUI"), st.modes);
    EXPECT_EQ(s.shown("ParkingLevelsUI"), st.parkingLevels);
    EXPECT_EQ(s.shown("TransportLevelsUI"), st.transportLevels);
  }
}

TEST(CarSelect, ALevelIsChosenOnlyFromItsOwnUsableButtons) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> act;
    int parking, transport;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a reached parking level", [](Screen& s) { s.click("ParkingLevelsUI", 3); }, 3, -1, {}},
      {"a parking level not yet reached", [](Screen& s) { s.click("ParkingLevelsUI", 4); }, -1, -1, {}},
      {"a reached transport level", [](Screen& s) { s.click("TransportLevelsUI", 2); }, -1, 2, {}},
      {"level 0",
       [](Screen& s) { s.select().ChooseParkingLevel(0); },
       -1,
       -1,
       {"Parking level 0 is not offered (1 to 15); the choice stays as it was."}},
      {"beyond the last parking level",
       [](Screen& s) { s.select().ChooseParkingLevel(16); },
       -1,
       -1,
       {"Parking level 16 is not offered (1 to 15); the choice stays as it was."}},
      {"beyond the last transport level",
       [](Screen& s) { s.select().ChooseTransportLevel(4); },
       -1,
       -1,
       {"Transport level 4 is not offered (1 to 3); the choice stays as it was."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three parking and two transport levels are open. A click on parking level 4 is ignored
    // without a warning because its button is not interactable, while the direct calls bypass the
    // buttons and meet the range check, which does warn.
    Screen s([](engine::Prefs& p) {
      p.setInt("ParkinglevelReached", 3);
      p.setInt("TransportlevelReached", 2);
    });
    // The panels are shown directly, without the mode methods, so that the clicked buttons are
    // active.
    s.w->findByPath("Canvas/ParkingLevelsUI")->setActive(true);
    s.w->findByPath("Canvas/TransportLevelsUI")->setActive(true);
    c.act(s);
    EXPECT_EQ(s.pref("CurrentParkingLevel"), c.parking);
    EXPECT_EQ(s.pref("CurrentTransportLevel"), c.transport);
    // An unset key reads as -1 through pref(), but the component's field stays at 0.
    EXPECT_EQ(s.select().CurrentParkingLevel, c.parking < 0 ? 0 : c.parking);
    EXPECT_EQ(s.select().CurrentTransportLevel, c.transport < 0 ? 0 : c.transport);
    EXPECT_EQ(s.pref("ParkinglevelReached"), 3) << "choosing never unlocks";
    EXPECT_EQ(s.pref("TransportlevelReached"), 2);
    EXPECT_EQ(s.w->log().texts(engine::LogLevel::Warning), c.warnings);
  }
}

TEST(CarSelect, FinishingALevelUnlocksTheNextOnceAndShowsOnTheNextStart) {
  // One more than this does not fit in an int, so finishing this level must leave the count at the
  // maximum.
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    void (game::CarSelect::*complete)(int);
    const char* key;
    std::optional<int> stored;
    int finished;
    int reached;
  };
  using S = game::CarSelect;
  // The expected count is the larger of the stored one and finished + 1, up to the maximum: 2
  // stored and level 2 finished give 3, while 3 stored and level 2 finished stay at 3.
  const Case cases[] = {
      {"the newest parking level", &S::CompleteParkingLevel, "ParkinglevelReached", 2, 2, 3},
      {"an older parking level", &S::CompleteParkingLevel, "ParkinglevelReached", 2, 1, 2},
      {"the first level without progress", &S::CompleteParkingLevel, "ParkinglevelReached", std::nullopt, 1,
       2},
      {"the newest transport level", &S::CompleteTransportLevel, "TransportlevelReached", 1, 1, 2},
      {"an older transport level", &S::CompleteTransportLevel, "TransportlevelReached", 3, 2, 3},
      {"the largest level number", &S::CompleteParkingLevel, "ParkinglevelReached", 5, kMax, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s([&](engine::Prefs& p) {
      if (c.stored) p.setInt(c.key, *c.stored);
      // Saves the starting count, so that discardUnsaved() below can drop only what was written
      // after this point.
      p.flush();
    });
    std::string panel = c.complete == &S::CompleteParkingLevel ? "ParkingLevelsUI" : "TransportLevelsUI";
    int count = panel == "ParkingLevelsUI" ? kParkingLevels : kTransportLevels;
    auto before = s.usable(panel, count);
    (s.select().*c.complete)(c.finished);
    s.w.prefs().discardUnsaved();
    EXPECT_EQ(s.w.prefs().getInt(c.key, 1), c.reached) << "the raised count is flushed at once";
    EXPECT_EQ(s.usable(panel, count), before) << "the open screen keeps its buttons";

    // Loading the scene again plays the part of the next start, where the buttons are set from the
    // raised count. With kMax stored, min() limits the expected list to the 15 existing buttons.
    s.w->loadScene("MainMenu");
    s.w->stepFrames(2, kFrame);
    EXPECT_EQ(s.usable(panel, count), upTo(std::min(c.reached, count)));
  }
}

}  // namespace
