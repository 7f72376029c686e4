/*
 * Follows interstitial adverts from load to close against a fake advertising service. The service
 * answers away from the main thread, and an answer or event takes effect only when deliver()
 * brings it there, so the tests keep the order request, completion, waitIdle, deliver. Results are
 * read from the log, from the advert the component holds and from the fake's counters, which is
 * why the log is cleared just before the step under test. The later tests drive the same component
 * through a random caller and a timed one, both of which show the held advert and then start the
 * next load.
 */
#include "game/ads/interstitial_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "game/ads/randomiser.h"
#include "game/ads/repeat_action.h"
#include "game/advert_scene.h"

namespace {

using gametest::AdvertWorld;
using Lines = std::vector<std::string>;

// The unit name in this line is the one given to setFill below, so the two must change together.
const std::string kLoaded =
    "I Interstitial ad loaded with response : Fake interstitial response for unit 'citydrive-interstitial'.";

TEST(InterstitialAds, ShowsOnlyAnAdvertThatHasLoaded) {
  // The field load says whether a load is requested, fills whether the service has an advert for
  // it. afterLoad is compared only when load is true.
  struct Case {
    const char* name;
    bool load;
    bool fills;
    Lines afterLoad;
    Lines afterShow;
  };
  const Case cases[] = {
      {"no load", false, true, {}, {"E Interstitial ad is not ready yet."}},
      {"failed load",
       true,
       false,
       {"E interstitial ad failed to load an ad with error : No fill."},
       {"E Interstitial ad is not ready yet."}},
      {"loaded", true, true, {kLoaded}, {"I Showing interstitial ad."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertWorld a;
    a.open();
    a.answerLoads();  // the rewarded component's own start
    a.ads.setFill("citydrive-interstitial", c.fills);
    if (c.load) {
      a.interstitial().LoadInterstitialAd();
      a.ads.completeLoads();
      // Waiting until the service is idle makes the next check meaningful: the answer has been
      // given and is only waiting for the main thread, not still on its way.
      a.ads.waitIdle();
      EXPECT_FALSE(a.interstitial().interstitialAd()) << "held only once the main thread has taken it";
      a.w->log().clear();
      a.deliver();
      EXPECT_EQ(a.lines(), c.afterLoad);
    }
    a.w->log().clear();
    a.interstitial().ShowInterstitialAd();
    EXPECT_EQ(a.lines(), c.afterShow);
    auto shown = a.ads.onShow();
    // An advert can be on show only if it was both requested and filled. The ids below then tie
    // the one on show to the one the component holds.
    ASSERT_EQ(shown.has_value(), c.load && c.fills);
    if (shown) {
      EXPECT_EQ(shown->kind, services::FullScreenKind::Interstitial);
      EXPECT_EQ(shown->adId, a.interstitial().interstitialAd()->fullScreenAd()->id());
    }
  }
}

TEST(InterstitialAds, OnlyTheLatestLoadIsHeldAndEveryOtherAdvertIsDestroyed) {
  for (bool firstArrivesFirst : {true, false}) {
    SCOPED_TRACE(firstArrivesFirst ? "first answered before the second load" : "both answered together");
    AdvertWorld a;
    a.open();
    a.answerLoads();  // the rewarded component's own start
    a.interstitial().LoadInterstitialAd();
    // A share of its own keeps the first advert readable after the component has let go of it.
    std::shared_ptr<services::InterstitialAd> first;
    if (firstArrivesFirst) {
      a.answerLoads();
      first = a.interstitial().interstitialAd();
      ASSERT_TRUE(first);
    }
    a.interstitial().LoadInterstitialAd();
    if (first) {
      // The old advert is destroyed as soon as the new load starts, not when its answer arrives:
      // nothing has been delivered in between.
      EXPECT_TRUE(first->fullScreenAd()->destroyed());
    }
    EXPECT_FALSE(a.interstitial().interstitialAd()) << "none right after a new load starts";
    a.w->log().clear();
    a.answerLoads();
    auto held = a.interstitial().interstitialAd();
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->fullScreenAd()->destroyed());
    // A superseded load still logs its arrival, so two answers delivered together give two lines.
    // In the other order the first line was written before the log was cleared.
    EXPECT_EQ(a.lines(), firstArrivesFirst ? Lines{kLoaded} : (Lines{kLoaded, kLoaded}));
    // The late answer of the first load must not be left on the side, nor replace the newer one.
    EXPECT_EQ(held->fullScreenAd()->id(), 3u);
    a.interstitial().ShowInterstitialAd();
    ASSERT_TRUE(a.ads.onShow());
    EXPECT_EQ(a.ads.onShow()->adId, held->fullScreenAd()->id());
  }
}

// Closing logs the new load before the closing line itself, so the order in that case matters. A
// failure to open is logged but starts no load.
TEST(InterstitialAds, EventsOfTheShownAdvertAreLoggedAndAClosedOneIsFollowedByTheNextLoad) {
  struct Case {
    const char* name;
    std::function<void(services::FakeAdService&)> act;
    Lines lines;
    // Requests the service still has to answer once the event is handled; 1 means a reload was
    // started.
    size_t loadsAfter;
  };
  const Case cases[] = {
      {"opened",
       [](auto& s) {
         s.open(services::AdValue{2500, "EUR"});
       },
       {"I Interstitial ad full screen content opened.", "I Interstitial ad recorded an impression.",
        "I Interstitial ad paid 2500 EUR."},
       0},
      {"clicked", [](auto& s) { s.click(); }, {"I Interstitial ad was clicked."}, 0},
      {"closed",
       [](auto& s) { s.close(); },
       {"I Loading the interstitial ad.", "I Interstitial ad full screen content closed."},
       1},
      {"failed to open",
       [](auto& s) {
         s.failToOpen({services::AdErrorCode::AnotherAdShowing, "Another ad is showing."});
       },
       {"E Interstitial ad failed to open full screen content with error : Another ad is showing."},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertWorld a;
    a.open();
    a.interstitial().LoadInterstitialAd();
    a.answerLoads();
    a.interstitial().ShowInterstitialAd();
    a.w->log().clear();
    c.act(a.ads);
    a.ads.waitIdle();
    EXPECT_EQ(a.lines(), Lines{}) << "handled on the main thread only";
    a.deliver();
    EXPECT_EQ(a.lines(), c.lines);
    EXPECT_EQ(a.ads.pendingLoads(), c.loadsAfter);
  }
}

TEST(InterstitialAds, EventsAndAnswersAfterTheComponentHasGoneChangeNothing) {
  AdvertWorld a;
  a.open();
  a.interstitial().LoadInterstitialAd();
  a.answerLoads();
  a.interstitial().ShowInterstitialAd();
  a.interstitial().LoadInterstitialAd();  // a load still on its way
  a.w->destroy(a.w->findByPath("Ads"));
  // A frame is played so that the component is gone before the service closes the advert and
  // answers the load.
  a.w->step(AdvertWorld::kFrame);
  a.ads.close();
  a.ads.completeLoads();
  a.w->log().clear();
  a.deliver();
  // The late answer is still logged, but neither the closing line nor a new load line follows.
  EXPECT_EQ(a.lines(), Lines{kLoaded});
  EXPECT_EQ(a.ads.pendingLoads(), 0u) << "no reload for a component that has gone";
}

TEST(Randomiser, ShowsThenLoadsInOneCallOfFiveAsTheSeededRandomSays) {
  constexpr uint32_t kSeed = 77;
  AdvertWorld a;
  a.open({.randomiser = true});
  a.interstitial().LoadInterstitialAd();  // as the menu's preload does
  a.answerLoads();
  a.w->random().seed(kSeed);
  // With the same seed, the replica foretells each outcome. This holds only while TryAction takes
  // exactly one below(5) from the world's random and nothing else draws between tries.
  engine::Random replica(kSeed);
  auto& chance = *a.w->findByPath("Chance")->component<game::Randomiser>();
  int actions = 0;
  constexpr int kTries = 200;
  for (int i = 0; i < kTries; ++i) {
    SCOPED_TRACE(i);
    bool acts = replica.below(5) == 0;
    a.w->log().clear();
    chance.TryAction();
    // The first action shows the preloaded advert; later ones find only the load the one before started.
    const Lines expected =
        !acts          ? Lines{"I No action taken."}
        : actions == 0 ? Lines{"I Showing interstitial ad.", "I Loading the interstitial ad."}
                       : Lines{"E Interstitial ad is not ready yet.", "I Loading the interstitial ad."};
    EXPECT_EQ(a.lines(), expected);
    actions += acts ? 1 : 0;
  }
  // One in five of 200 tries is about 40; the bounds accept 21 to 59.
  EXPECT_GT(actions, kTries / 10);
  EXPECT_LT(actions, kTries * 3 / 10);
  // The loads started by the actions are never answered here, so later shows find no advert and do
  // not reach the service.
  EXPECT_EQ(a.ads.showRequests(), 1u);
}

TEST(RepeatAction, ShowsThenLoadsEveryIntervalOfGameTimeUntilItsObjectGoes) {
  constexpr float kStep = 0.25f;
  AdvertWorld a;
  a.open({.repeatAction = true});
  a.interstitial().LoadInterstitialAd();  // as the menu's preload does
  a.answerLoads();
  auto& timer = *a.w->findByPath("Timer")->component<game::RepeatAction>();
  EXPECT_EQ(timer.intervalInSeconds, 180.0f);

  a.w->log().clear();
  // 179.5 s stays short of the 180 s interval and one more second crosses it. Steps of 0.25 are
  // exact in binary, so no rounding shifts the tick.
  a.w->stepSeconds(179.5f, kStep);
  EXPECT_EQ(a.lines(), Lines{}) << "nothing before the first interval";
  a.w->stepSeconds(1.0f, kStep);
  EXPECT_EQ(a.lines(), (Lines{"I Showing interstitial ad.", "I Loading the interstitial ad."}));
  EXPECT_TRUE(a.ads.onShow());
  a.ads.close();
  a.deliver();      // the reload after closing
  a.answerLoads();  // it supersedes the tick's own load, whose advert is let go

  a.w->log().clear();
  // The clock is already at least half a second past the first tick, so another 180 s takes in the
  // one due at 360 s.
  a.w->stepSeconds(180.0f, kStep);
  EXPECT_EQ(a.w->log().count("Showing interstitial ad."), 1u) << "each tick shows what the last one loaded";
  a.ads.close();
  a.deliver();
  a.answerLoads();

  a.w->destroy(a.w->findByPath("Timer"));
  a.w->step(kStep);
  a.w->log().clear();
  // Long enough for two more ticks if the timer were still running.
  a.w->stepSeconds(400.0f, kStep);
  EXPECT_EQ(a.lines(), Lines{});
  EXPECT_EQ(a.ads.pendingLoads(), 0u);
}

TEST(RepeatAction, AnIntervalThatIsNotPositiveIsReportedAndRepeatsNothing) {
  for (float interval : {-5.0f, 0.0f}) {
    SCOPED_TRACE(interval);
    AdvertWorld a;
    a.open({.repeatAction = true, .interval = interval});
    EXPECT_EQ(a.w->log().texts(engine::LogLevel::Error),
              std::vector<std::string>{"RepeatAction on 'Timer' has an interval of " +
                                       std::string(interval < 0 ? "-5" : "0") +
                                       " seconds: no interstitial ads are repeated."});
    // An advert is held ready, so a tick would reach the service and be counted; without it, zero
    // requests would prove nothing.
    a.interstitial().LoadInterstitialAd();
    a.answerLoads();
    a.w->stepSeconds(400.0f, 0.25f);
    EXPECT_EQ(a.ads.showRequests(), 0u);
  }
}

}  // namespace
