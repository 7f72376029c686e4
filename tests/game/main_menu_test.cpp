/*
 * Opens a generated menu scene in a headless world and checks what its MainMenu component does to
 * preferences, adverts, post-processing and render quality. menuScene builds the JSON, Menu opens
 * it beside a fake advert service, and the tests then press buttons or step frames and read back
 * preferences, log lines and objects. Preferences that the start should see must be seeded through
 * the callback given to Menu, because opening the scene already runs the menu's start. The fake
 * holds advert answers until completeLoads, and they reach the game state only in the next frame.
 */
#include "game/garage/main_menu.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "engine/render.h"
#include "game/ads/interstitial_ads.h"
#include "game/ads/rewarded_ads.h"
#include "game/game_fixture.h"
#include "game/garage/load_scene_by_name.h"
#include "services/ads/fake_ad_service.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The defaults describe a fully wired menu. With settings off, the toggle and the post-processing
// object stay in the scene but the menu has no reference to them, and the advert objects are left
// out.
struct MenuSceneOptions {
  bool postProcessingActive = true;
  bool toggleOn = true;
  bool settings = true;
};

std::string menuScene(const MenuSceneOptions& o = {}) {
  using nlohmann::json;
  json menu = {{"type", "MainMenu"}};
  if (o.settings) {
    menu["PostProccessingObject"] = "PostProcessing";
    menu["PostPToggle"] = "Canvas/Effects";
    menu["rewardedAds"] = "Adverts";
    menu["interstitialAds"] = "Adverts";
  }
  // In nlohmann brace lists, a list made only of pairs that start with a text becomes an object.
  // The extra outer braces make canvas an array of one, which the later push_back calls rely on.
  json canvas = {{{"name", "Effects"}, {"components", {{{"type", "Toggle"}, {"isOn", o.toggleOn}}}}}};
  // LoadSceneByName sits beside the menu so that a test can reload the scene from inside it.
  json objects = {{{"name", "Menu"}, {"components", {menu, {{"type", "LoadSceneByName"}}}}},
                  {{"name", "PostProcessing"}, {"active", o.postProcessingActive}}};
  if (o.settings) {
    canvas.push_back({{"name", "WatchAd"}, {"components", {{{"type", "Button"}}}}});
    canvas.push_back({{"name", "Cooldown"}, {"active", false}, {"components", {{{"type", "Label"}}}}});
    objects.push_back(
        {{"name", "Adverts"},
         {"components",
          {{{"type", "RewardedAds"}, {"adButton", "Canvas/WatchAd"}, {"cooldownText", "Canvas/Cooldown"}},
           {{"type", "InterstitialAds"}}}}});
  }
  // The canvas children are copied into the object here, so each child has to be pushed before
  // this line.
  objects.push_back({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", canvas}});
  return json{{"format", 1}, {"objects", objects}}.dump();
}

// The menu scene on a headless world, with a test advertising service that answers when told. The service
// is declared after the world so that it goes first and never delivers into a world that has gone.
struct Menu {
  gametest::GameWorld w;
  services::FakeAdService ads;

  explicit Menu(const std::function<void(engine::Prefs&)>& before = {}, MenuSceneOptions o = {},
                services::FakeAdService::Delivery delivery = services::FakeAdService::Delivery::Synchronous,
                bool provideAds = true)
      : ads(delivery) {
    // Both steps must come before the scene opens: its start requests adverts from the service and
    // overwrites the stored drive.
    if (provideAds) w->provide<services::AdService>(&ads);
    if (before) before(w.prefs());
    w.open("MainMenu", menuScene(o));
  }
  game::MainMenu& menu() { return *w->findByPath("Menu")->component<game::MainMenu>(); }
  // Looks the component up anew at each call, since a reload replaces the Adverts object. A caller
  // that needs the advert beyond a reload has to copy the shared pointer instead of keeping this
  // reference.
  const std::shared_ptr<services::InterstitialAd>& interstitial() {
    return w->findByPath("Adverts")->component<game::InterstitialAds>()->interstitialAd();
  }
  const std::shared_ptr<services::RewardedAd>& rewarded() {
    return w->findByPath("Adverts")->component<game::RewardedAds>()->rewardedAd();
  }
  engine::Toggle& toggle() { return *w->findByPath("Canvas/Effects")->component<engine::Toggle>(); }
  bool postProcessingShown() { return w->findByPath("PostProcessing")->activeSelf(); }
  void frame() { w->step(kFrame); }
  // Puts level and text into one string, so a single comparison covers wording, severity and
  // order. An Info line "Loading the rewarded ad." becomes "I Loading the rewarded ad.".
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (auto& l : w->log().lines())
      out.push_back(std::string(l.level == engine::LogLevel::Info      ? "I "
                                : l.level == engine::LogLevel::Warning ? "W "
                                                                       : "E ") +
                    l.text);
    return out;
  }
};

// Uses values other than the cleared ones, so a start that wrote nothing would be noticed.
void storePreviousDrive(engine::Prefs& p) {
  p.setInt("Police", 1);
  p.setInt("ParkingMode", 1);
  p.setInt("TransportMode", 1);
  p.setInt("CurrentParkingLevel", 4);
  p.setInt("ChaseMode", 1);
}

// The fallback of -1 tells a key written as 0 from a key that is absent: the first three must be
// stored as 0, while ChaseMode must be gone altogether.
void expectDriveCleared(engine::Prefs& p) {
  EXPECT_EQ(p.getInt("Police", -1), 0);
  EXPECT_EQ(p.getInt("ParkingMode", -1), 0);
  EXPECT_EQ(p.getInt("TransportMode", -1), 0);
  EXPECT_EQ(p.getInt("CurrentParkingLevel"), 4) << "the chosen level stays stored";
  EXPECT_FALSE(p.hasKey("ChaseMode")) << "each map's own chase setting decides again";
}

// Follows the three loads from request to answer, with delivery on the calling thread and on the
// service's own thread.
TEST(MainMenu, StartClearsThePreviousDriveAndHasBothAdvertComponentsLoad) {
  using Delivery = services::FakeAdService::Delivery;
  struct Case {
    const char* name;
    Delivery delivery;
    bool interstitialFills;
    bool rewardedFills;
  };
  const Case cases[] = {
      {"both fill", Delivery::Synchronous, true, true},
      {"answers from the service's own thread", Delivery::Worker, true, true},
      {"no interstitial", Delivery::Synchronous, false, true},
      {"no rewarded advert", Delivery::Worker, true, false},
  };
  const std::string rewardedLoaded =
      "I Rewarded ad loaded with response : Fake rewarded response for unit 'citydrive-rewarded'.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m(storePreviousDrive, {}, c.delivery);
    expectDriveCleared(m.w.prefs());
    // The menu's preloads, then the rewarded component's own load at its start.
    EXPECT_EQ(m.lines(),
              (std::vector<std::string>{"I Loading the rewarded ad.", "I Loading the interstitial ad.",
                                        "I Loading the rewarded ad."}));
    // Two rewarded loads and one interstitial load are waiting, none of them answered yet.
    ASSERT_EQ(m.ads.pendingLoads(), 3u);

    // The fill is chosen while the loads are still pending, so it decides how requests already
    // made will end.
    m.ads.setFill("citydrive-interstitial", c.interstitialFills);
    m.ads.setFill("citydrive-rewarded", c.rewardedFills);
    m.w->log().clear();
    m.ads.completeLoads();
    // With worker delivery the answers arrive on another thread. Without this wait the empty log
    // below could just mean that they had not come yet.
    m.ads.waitIdle();
    EXPECT_EQ(m.lines(), std::vector<std::string>{}) << "game state is touched on the main thread only";
    EXPECT_FALSE(m.interstitial());
    m.frame();

    std::vector<std::string> expected;
    const std::string rewardedLine =
        c.rewardedFills ? rewardedLoaded : "E Rewarded ad failed to load an ad with error : No fill.";
    // Answers are handled in the order of the requests: rewarded, interstitial, rewarded. The
    // rewarded outcome is therefore expected twice, around the interstitial one.
    expected.push_back(rewardedLine);
    if (c.interstitialFills)
      expected.push_back(
          "I Interstitial ad loaded with response : Fake interstitial response for unit "
          "'citydrive-interstitial'.");
    else
      expected.push_back("E interstitial ad failed to load an ad with error : No fill.");
    expected.push_back(rewardedLine);
    EXPECT_EQ(m.lines(), expected);
    ASSERT_EQ(static_cast<bool>(m.interstitial()), c.interstitialFills);
    ASSERT_EQ(static_cast<bool>(m.rewarded()), c.rewardedFills);
    if (c.interstitialFills) {
      EXPECT_EQ(m.interstitial()->fullScreenAd()->unitId(), "citydrive-interstitial");
    }
    if (c.rewardedFills) {
      EXPECT_EQ(m.rewarded()->fullScreenAd()->unitId(), "citydrive-rewarded");
    }
  }
}

TEST(MainMenu, OpeningTheMenuAgainRepeatsTheStartAndDropsAdvertsThatArriveTooLate) {
  Menu m;
  m.ads.completeLoads();
  m.frame();
  // A copy of the shared pointer keeps the advert object readable after the scene that loaded it
  // is replaced.
  auto firstInterstitial = m.interstitial();
  ASSERT_TRUE(firstInterstitial);

  // A second visit whose adverts are still on their way when a third visit replaces it.
  for (int visit = 0; visit < 2; ++visit) {
    storePreviousDrive(m.w.prefs());
    m.w->findByPath("Menu")->component<game::LoadSceneByName>()->ReloadScene();
    // The load completes in the next frame, the scene swaps at its end and the new menu starts in the one
    // after.
    m.w->stepFrames(3, kFrame);
    expectDriveCleared(m.w.prefs());
  }
  EXPECT_TRUE(firstInterstitial->fullScreenAd()->destroyed()) << "the menu that held it has gone";
  // The first visit's loads were completed; the second and third visits left three each, so six
  // are pending.
  EXPECT_EQ(m.ads.pendingLoads(), 6u);
  m.w->log().clear();
  m.ads.completeLoads();
  m.frame();
  // Late answers are logged as well, three for the replaced menu and three for the present one.
  EXPECT_EQ(m.lines().size(), 6u);
  ASSERT_TRUE(m.interstitial());
  ASSERT_TRUE(m.rewarded());
  EXPECT_FALSE(m.interstitial()->fullScreenAd()->destroyed());
  EXPECT_FALSE(m.rewarded()->fullScreenAd()->destroyed());
}

TEST(MainMenu, MissingSettingsAndServiceAreReportedAndTheDriveIsStillCleared) {
  // Only settings is switched off, and the last argument leaves the world without an advert
  // service.
  Menu m(storePreviousDrive, {.settings = false}, services::FakeAdService::Delivery::Synchronous, false);
  expectDriveCleared(m.w.prefs());
  EXPECT_EQ(m.lines(), (std::vector<std::string>{"E MainMenu on 'Menu' has no PostPToggle set.",
                                                 "E MainMenu on 'Menu' has no PostProccessingObject set.",
                                                 "E MainMenu on 'Menu' has no rewardedAds set.",
                                                 "E MainMenu on 'Menu' has no interstitialAds set."}));
  m.w->log().clear();
  // With no object to show or hide, the switch is still stored and adds no further log line.
  m.menu().PostProcessingChange(false);
  EXPECT_EQ(m.w.prefs().getInt("PostProcessing", -1), 0);
  EXPECT_EQ(m.lines(), std::vector<std::string>{});
}

TEST(MainMenu, PostProcessingFollowsTheStoredSwitchAndTheToggle) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool sceneActive;
    bool sceneToggle;
    bool shown;
    bool toggleOn;
  };
  // In the first three cases the scene starts opposite to the expected result, so a menu that did
  // nothing would fail. With the stored value 2, object and toggle differ from each other, which
  // shows that neither is copied from the other.
  const Case cases[] = {
      {"absent: on", std::nullopt, false, false, true, true},
      {"stored on", 1, false, false, true, true},
      {"stored off", 0, true, true, false, false},
      {"another value keeps the scene's hidden object", 2, false, true, false, true},
      {"another value keeps the scene's shown object", 2, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m(
        [&](engine::Prefs& p) {
          if (c.stored) p.setInt("PostProcessing", *c.stored);
        },
        {.postProcessingActive = c.sceneActive, .toggleOn = c.sceneToggle});
    EXPECT_EQ(m.postProcessingShown(), c.shown);
    EXPECT_EQ(m.toggle().isOn(), c.toggleOn);
    // An absent key reads as -1 on both sides, so this also catches a start that stores the
    // default.
    EXPECT_EQ(m.w.prefs().getInt("PostProcessing", -1), c.stored.value_or(-1)) << "the start writes nothing";

    // Starts with the opposite of the present state, so both calls are real changes. A toggle that
    // is on goes off and stores 0, then on again and stores 1.
    for (bool on : {!c.toggleOn, c.toggleOn}) {
      m.toggle().setIsOn(on);
      EXPECT_EQ(m.w.prefs().getInt("PostProcessing", -1), on ? 1 : 0);
      EXPECT_EQ(m.postProcessingShown(), on);
    }
  }
}

TEST(MainMenu, AGoneMenuNoLongerListensToTheToggle) {
  Menu m([](engine::Prefs& p) { p.setInt("PostProcessing", 1); });
  m.w->destroy(m.w->findByPath("Menu"));
  m.frame();
  ASSERT_EQ(m.w->findByPath("Menu"), nullptr);
  // The toggle outlives the menu, so a listener left on it would call into a destroyed component.
  EXPECT_EQ(m.toggle().onValueChanged.listenerCount(), 0u);
  // A menu still listening would store 0 and hide the object here.
  m.toggle().setIsOn(false);
  EXPECT_EQ(m.w.prefs().getInt("PostProcessing"), 1);
  EXPECT_TRUE(m.postProcessingShown());
}

TEST(MainMenu, MapButtonsFlushAtOnceWhileOtherChoicesWaitForTheNextFlush) {
  struct Case {
    const char* method;
    const char* key;
    int value;
    bool flushed;
  };
  const Case cases[] = {
      {"ChooseMap0", "MapSelected", 0, true},
      {"ChooseMap1", "MapSelected", 1, true},
      {"ChooseMap2", "MapSelected", 2, true},
      {"PoliceOn", "Police", 1, false},
      {"PoliceOff", "Police", 0, false},
      {"EnableParkingMode", "ParkingMode", 1, false},
      {"DisableParkingMode", "ParkingMode", 0, false},
      {"EnableTransportMode", "TransportMode", 1, false},
      {"DisableTransportMode", "TransportMode", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Menu m;
    // A value the button does not write, flushed, so that a lost write reads as this one.
    m.w.prefs().setInt(c.key, 7);
    m.w.prefs().flush();
    // The method is found by its text name through the class information, so it has to be
    // registered under exactly this name.
    m.menu().classInfo().method(c.method)->call(m.menu(), {});
    EXPECT_EQ(m.w.prefs().getInt(c.key), c.value);
    // Goes back to the last flushed state. After ChooseMap1 the value 1 survives, while after
    // PoliceOn the 1 is lost and the flushed 7 returns.
    m.w.prefs().discardUnsaved();
    EXPECT_EQ(m.w.prefs().getInt(c.key), c.flushed ? c.value : 7);
  }
}

TEST(MainMenu, QualityButtonsLastForTheVisitAndLeaveTheStoredQuality) {
  struct Case {
    const char* method;
    int level;
  };
  const Case cases[] = {{"QualiltyLow", 0}, {"QualiltyMedium", 1}, {"QualiltyHigh", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Menu m([](engine::Prefs& p) { p.setInt("Quality", 4); });
    // Level 4 is none of the levels the buttons set, so each press has to make a visible change.
    m.w->render().setQualityLevel(4);
    m.menu().classInfo().method(c.method)->call(m.menu(), {});
    EXPECT_EQ(m.w->render().qualityLevel(), c.level);
    EXPECT_EQ(m.w.prefs().getInt("Quality"), 4);
  }
}

TEST(MainMenu, AddMoneyAddsAThousandAPressAndStopsAtTheTopOfTheRange) {
  // Stored numbers have a 32-bit range. From 400 below the top, the first press would overflow and
  // must stop at the maximum, and the second must stay there.
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    std::optional<int> stored;
    int presses;
    int balance;
  };
  const Case cases[] = {
      {"no balance, two presses", std::nullopt, 2, 2000},
      {"a balance, one press", 250, 1, 1250},
      {"a debt", -1500, 1, -500},
      {"near the top", kMax - 400, 2, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m([&](engine::Prefs& p) {
      // An absent balance is left absent, because it has to count as 0: two presses then give
      // 2000.
      if (c.stored) p.setInt("Money", *c.stored);
    });
    for (int i = 0; i < c.presses; ++i) m.menu().AddMoney();
    EXPECT_EQ(m.w.prefs().getInt("Money"), c.balance);
  }
}

}  // namespace
