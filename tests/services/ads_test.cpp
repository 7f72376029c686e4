/*
 * Drives a simulated ad network and a fake ad service through loading, showing, rewards and
 * teardown, checking which events arrive, in what order and on which thread. load() turns a load
 * callback into a blocking call, and watch() turns an advert's events into text lines in a
 * Recorder, which tests compare with expected lists. The network runs on timers in another thread,
 * so its tests wait for a line or poll against a deadline. The fake delivers only when told to, so
 * its tests step it by hand. Handlers capture recorders by reference, so each test declares its
 * recorders ahead of the services.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/main_thread_queue.h"
#include "services/ads/fake_ad_service.h"
#include "services/ads/simulated_ad_network.h"

namespace {

using namespace std::chrono_literals;
using services::AdError;
using services::AdErrorCode;
using services::AdEvents;
using services::AdSize;
using services::FakeAdService;
using services::FullScreenKind;
using services::InterstitialAd;
using services::Reward;
using services::RewardedAd;
using services::ScreenEdge;
using services::SimulatedAdNetwork;
using services::SimulatedAdSettings;

// Generous: only reached when something that should arrive never does.
constexpr auto kPatience = 5s;

// What arrived from a service, with the thread it arrived on.
class Recorder {
 public:
  // Notifies under the lock: a waiter that returns may destroy the recorder at once.
  void add(std::string entry) {
    std::lock_guard lock(mutex_);
    // Entry and thread id are pushed under one lock, so index i in both vectors describes the same
    // event.
    entries_.push_back(std::move(entry));
    threads_.push_back(std::this_thread::get_id());
    changed_.notify_all();
  }

  // Matches the whole line, anywhere in the list. The predicate runs before the first sleep, so an
  // entry that arrived earlier returns true at once and no wakeup can be missed. False means
  // kPatience ran out.
  bool waitFor(const std::string& entry) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] {
      return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
    });
  }

  // Returns a copy, so a test can keep it as a snapshot and compare it with a later one.
  std::vector<std::string> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  // Also true when nothing was recorded, so it proves something only next to a check that entries
  // did arrive.
  bool noneOn(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    return std::find(threads_.begin(), threads_.end(), thread) == threads_.end();
  }

  // The handler holds a bare pointer to this recorder, so the recorder must outlive the advert's
  // chance to pay out. The amount loses any fraction: 3 coins become "reward coins 3". kReward is
  // built the same way, and the two formats must change together.
  std::function<void(const Reward&)> rewardHandler() {
    return [this](const Reward& r) {
      add("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
  }

 private:
  // Mutable because the const readers lock it too.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> entries_;
  std::vector<std::thread::id> threads_;
};

// Subscribes a line for each event, such as "paid 42 EUR" for a value of 42 micros in EUR, or
// "failed: boom" for an error with the message "boom". The expected lists in the tests repeat
// these formats exactly. Call it before show(), or early events may be missed. The recorder is
// captured by reference and has to outlive the last event.
void watch(AdEvents& events, Recorder& rec) {
  events.openedFullScreen.subscribe([&rec] { rec.add("opened"); });
  events.impression.subscribe([&rec] { rec.add("impression"); });
  events.paid.subscribe([&rec](const services::AdValue& v) {
    rec.add("paid " + std::to_string(v.valueMicros) + " " + v.currency);
  });
  events.clicked.subscribe([&rec] { rec.add("clicked"); });
  events.closedFullScreen.subscribe([&rec] { rec.add("closed"); });
  events.failedToOpenFullScreen.subscribe([&rec](const AdError& e) { rec.add("failed: " + e.message); });
}

// The result of one load() call. After a completed load, thread is the one the callback ran on.
// After a timeout all three members are empty, so callers check ad before they use it.
template <class Ad>
struct Loaded {
  std::shared_ptr<Ad> ad;
  std::optional<AdError> error;
  std::thread::id thread;
};

// Starts a load and blocks until its callback has run or kPatience is over. The service has to
// complete loads from another thread: FakeAdService holds them until completeLoads(), which a
// caller blocked here could not reach.
template <class Ad>
Loaded<Ad> load(services::AdService& service, const std::string& unitId) {
  // The promise is shared because the callback may still come after a timeout has ended this
  // function. Sharing also keeps the lambda copyable, since a promise can only be moved.
  auto done = std::make_shared<std::promise<Loaded<Ad>>>();
  auto future = done->get_future();
  auto onLoaded = [done](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
    done->set_value(Loaded<Ad>{std::move(ad), std::move(error), std::this_thread::get_id()});
  };
  // Must be decided at compile time: onLoaded takes a pointer to this one Ad type, so the other
  // call need not compile. Any type but InterstitialAd goes to loadRewarded().
  if constexpr (std::is_same_v<Ad, InterstitialAd>) {
    service.loadInterstitial(unitId, onLoaded);
  } else {
    service.loadRewarded(unitId, onLoaded);
  }
  if (future.wait_for(kPatience) != std::future_status::ready) {
    // A non-fatal failure, because the fatal ASSERT macros cannot be used in a function that
    // returns a value. The empty result then trips the caller's own check on ad.
    ADD_FAILURE() << "load of " << unitId << " never completed";
    return {};
  }
  return future.get();
}

// Short times keep the suite fast, while 20ms still leaves a full-screen advert a measurable run.
// Everything else stays at its default, and tests override what they need.
SimulatedAdSettings quickSettings() {
  SimulatedAdSettings s;
  s.latency = 1ms;
  s.fullScreenDuration = 20ms;
  return s;
}

// Built from the network's own constants in the format that watch() writes, so a changed price
// needs no edit here.
const std::string kOpenPaidInterstitial = "paid " +
                                          std::to_string(SimulatedAdNetwork::kInterstitialValueMicros) + " " +
                                          SimulatedAdNetwork::kCurrency;
const std::string kOpenPaidRewarded =
    "paid " + std::to_string(SimulatedAdNetwork::kRewardedValueMicros) + " " + SimulatedAdNetwork::kCurrency;
const std::string kReward = "reward " + SimulatedAdNetwork::reward().type + " " +
                            std::to_string(static_cast<int>(SimulatedAdNetwork::reward().amount));

// Shows and plays out one more interstitial. Work of the network is due in time order, so once this one has
// closed, whatever an earlier advert still had coming would have arrived.
void fence(SimulatedAdNetwork& network) {
  // Needs a network that fills, has no other advert on the screen and has no front end attached.
  // With one attached the advert would wait for its close button and "closed" would not come by
  // itself.
  auto loaded = load<InterstitialAd>(network, network.settings().interstitialUnitId);
  // ASSERT leaves only this function. The calling test carries on with the failure recorded.
  ASSERT_TRUE(loaded.ad);
  Recorder rec;
  watch(loaded.ad->events(), rec);
  loaded.ad->show();
  // "closed" is the last event of a show, so the handlers that refer to rec are not called again
  // once rec goes out of scope.
  ASSERT_TRUE(rec.waitFor("closed"));
}

TEST(SimulatedAdNetwork, LoadOutcomes) {
  struct Case {
    const char* name;
    FullScreenKind kind;
    std::optional<std::string> unitId;  // none: the settings' id of that kind
    double fillRate;
    double failureRate;
    std::optional<AdErrorCode> error;
    std::string errorMentions;
  };
  // Each row changes one thing against a load that fills. The "network failure" row has both rates
  // at 1.0 and expects NetworkError, so the failure rate wins over the fill rate. The "unit of
  // another format" row passes an interstitial id to a rewarded load, which must be refused as
  // unknown with the wanted format named in the message.
  const std::vector<Case> cases = {
      {"interstitial fills", FullScreenKind::Interstitial, std::nullopt, 1.0, 0.0, std::nullopt, ""},
      {"rewarded fills", FullScreenKind::Rewarded, std::nullopt, 1.0, 0.0, std::nullopt, ""},
      {"no fill", FullScreenKind::Interstitial, std::nullopt, 0.0, 0.0, AdErrorCode::NoFill, ""},
      {"network failure", FullScreenKind::Rewarded, std::nullopt, 1.0, 1.0, AdErrorCode::NetworkError, ""},
      {"unknown unit", FullScreenKind::Interstitial, "nope", 1.0, 0.0, AdErrorCode::UnknownUnit, "'nope'"},
      {"unit of another format", FullScreenKind::Rewarded, "citydrive-interstitial", 1.0, 0.0,
       AdErrorCode::UnknownUnit, "rewarded"},
      {"empty unit id", FullScreenKind::Interstitial, "", 1.0, 0.0, AdErrorCode::UnknownUnit, "''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = quickSettings();
    settings.fillRate = c.fillRate;
    settings.failureRate = c.failureRate;
    SimulatedAdNetwork network(settings);
    const bool interstitial = c.kind == FullScreenKind::Interstitial;
    // Only a missing id is replaced by the configured one. A given id such as "nope" goes to the
    // network as it is.
    const std::string unit =
        c.unitId.value_or(interstitial ? settings.interstitialUnitId : settings.rewardedUnitId);

    std::optional<AdError> error;
    std::string responseInfo;
    bool gotAd = false;
    bool canShow = false;
    std::thread::id thread;
    // Generic because Loaded<InterstitialAd> and Loaded<RewardedAd> are unrelated types. It copies
    // what the checks need into plain locals, so that both kinds share the code below.
    auto take = [&](const auto& loaded) {
      error = loaded.error;
      thread = loaded.thread;
      gotAd = loaded.ad != nullptr;
      if (gotAd) {
        responseInfo = loaded.ad->responseInfo();
        canShow = loaded.ad->canShow();
      }
    };
    if (interstitial) {
      take(load<InterstitialAd>(network, unit));
    } else {
      take(load<RewardedAd>(network, unit));
    }

    // The callback must have come from a thread other than the caller's, which is what game code
    // has to be ready for.
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_NE(gotAd, error.has_value()) << "exactly one of advert and error";
    if (c.error) {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code, *c.error);
      EXPECT_FALSE(error->message.empty());
      EXPECT_NE(error->message.find(c.errorMentions), std::string::npos) << error->message;
    } else {
      EXPECT_FALSE(error) << error->message;
      EXPECT_NE(responseInfo.find(unit), std::string::npos) << responseInfo;
      EXPECT_TRUE(canShow);
    }
  }
}

TEST(SimulatedAdNetwork, SameSeedGivesSameFillSequence) {
  // A fresh network for each call restarts the random sequence from the seed. The loads run one
  // after another, so character i is the outcome of load i.
  auto outcomes = [](uint64_t seed) {
    auto settings = quickSettings();
    settings.fillRate = 0.5;
    settings.seed = seed;
    SimulatedAdNetwork network(settings);
    std::string filled;
    for (int i = 0; i < 24; ++i) {
      filled += load<InterstitialAd>(network, settings.interstitialUnitId).ad ? '1' : '0';
    }
    return filled;
  };
  auto first = outcomes(7);
  EXPECT_EQ(first, outcomes(7));
  // Equal strings alone would also come from a network that ignores the rate. At a fill rate of
  // 0.5, the 24 loads for this seed must contain both outcomes.
  EXPECT_NE(first.find('0'), std::string::npos) << first;
  EXPECT_NE(first.find('1'), std::string::npos) << first;
}

TEST(SimulatedAdNetwork, InitializeReportsReadyOnItsOwnThread) {
  // Declared ahead of the network, so it is destroyed after it and the callback cannot write to a
  // dead promise.
  std::promise<std::pair<bool, std::thread::id>> done;
  SimulatedAdNetwork network(quickSettings());
  network.initialize([&](const services::InitStatus& s) {
    done.set_value({s.ready, std::this_thread::get_id()});
  });
  // Taking the future after the call is fine: a promise keeps a value that was set before anyone
  // asked for its future.
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(kPatience), std::future_status::ready);
  auto [ready, thread] = future.get();
  EXPECT_TRUE(ready);
  EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(SimulatedAdNetwork, SettingsValidation) {
  struct Case {
    const char* name;
    std::function<void(SimulatedAdSettings&)> change;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"defaults", [](SimulatedAdSettings&) {}, true},
      {"fill rate above one", [](SimulatedAdSettings& s) { s.fillRate = 1.5; }, false},
      {"negative failure rate", [](SimulatedAdSettings& s) { s.failureRate = -0.1; }, false},
      {"fill rate not a number", [](SimulatedAdSettings& s) { s.fillRate = std::nan(""); }, false},
      {"negative latency", [](SimulatedAdSettings& s) { s.latency = -1ms; }, false},
      {"negative duration", [](SimulatedAdSettings& s) { s.fullScreenDuration = -1ms; }, false},
      {"latency beyond an hour", [](SimulatedAdSettings& s) { s.latency = 2h; }, false},
      {"empty unit id", [](SimulatedAdSettings& s) { s.rewardedUnitId.clear(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the defaults again, so its one change alone decides the result.
    // validate() returns a text that is empty when the settings are valid.
    SimulatedAdSettings s;
    c.change(s);
    EXPECT_EQ(s.validate().empty(), c.valid) << s.validate();
  }

  // Out-of-range settings are clamped, never trusted.
  auto s = quickSettings();
  s.latency = -5ms;
  // validate() refuses even 1.5, yet the constructor takes 7.0 and the load below must still bring
  // an advert.
  s.fillRate = 7.0;
  s.fullScreenDuration = std::chrono::milliseconds::max();
  SimulatedAdNetwork network(s);
  EXPECT_TRUE(load<InterstitialAd>(network, s.interstitialUnitId).ad);
}

TEST(SimulatedAdNetwork, BannersShowWhatTheirLoadBrings) {
  SimulatedAdNetwork network(quickSettings());
  // Polls until the number of shown banners equals count. After kPatience it returns whatever is
  // there, so callers must check the size before they index.
  auto waitShown = [&](size_t count) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (network.shownBanners().size() != count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    return network.shownBanners();
  };

  auto top = network.createBanner(network.settings().bannerUnitId, AdSize::standard(), ScreenEdge::Top);
  ASSERT_TRUE(top);
  EXPECT_FALSE(top->state().loaded);
  // Creating a banner puts nothing on the screen. It takes load() and a successful answer.
  EXPECT_TRUE(network.shownBanners().empty()) << "created but not loaded";
  top->load();

  auto shown = waitShown(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, top->id());
  EXPECT_EQ(shown[0].edge, ScreenEdge::Top);
  EXPECT_EQ(shown[0].size, AdSize::standard());
  EXPECT_TRUE(shown[0].loaded);
  EXPECT_FALSE(shown[0].loading);
  EXPECT_FALSE(shown[0].creative.empty());

  // Failed loads leave an error on the banner and nothing on the screen.
  auto unknown = network.createBanner("nope", AdSize::standard(), ScreenEdge::Bottom);
  auto tooSmall = network.createBanner(network.settings().bannerUnitId, AdSize(0, 90), ScreenEdge::Bottom);
  unknown->load();
  tooSmall->load();
  // Read without waiting, so a size with no width has to be refused inside load() itself. The size
  // is reported as width x height: 0 by 90 gives "0x90".
  EXPECT_NE(tooSmall->state().error.find("0x90"), std::string::npos) << tooSmall->state().error;

  // The banner the game drops without destroying stays on the screen.
  auto bottom = network.createBanner(network.settings().bannerUnitId, AdSize(450, 90), ScreenEdge::Bottom);
  bottom->load();
  // From here the test holds no owning pointer. The banner can only reach the screen if the
  // network keeps it alive itself.
  std::weak_ptr<services::BannerView> dropped = bottom;
  bottom.reset();
  shown = waitShown(2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].edge, ScreenEdge::Bottom);
  EXPECT_EQ(shown[1].size, AdSize(450, 90));
  // No wait of its own is needed: this load started before that of the bottom banner, whose result
  // has arrived, and the network works in time order.
  EXPECT_NE(unknown->state().error.find("'nope'"), std::string::npos) << unknown->state().error;
  EXPECT_FALSE(unknown->state().visible);

  top->destroy();
  // A second destroy() must change nothing, and in particular must not take the other banner off
  // the screen.
  top->destroy();
  shown = network.shownBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].id, top->id());
  EXPECT_TRUE(top->state().destroyed);
  EXPECT_FALSE(top->state().visible);
  // lock() gives a temporary owner that lasts to the end of this statement. The expired() check
  // after it therefore sees only owners that the network still has.
  dropped.lock()->destroy();
  EXPECT_TRUE(network.shownBanners().empty());
  EXPECT_TRUE(dropped.expired()) << "the network lets go of a destroyed banner";
}

TEST(SimulatedAdNetwork, HeadlessShowPlaysInOrderAndClosesItself) {
  struct Case {
    FullScreenKind kind;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {FullScreenKind::Interstitial, {"opened", "impression", kOpenPaidInterstitial, "closed"}},
      {FullScreenKind::Rewarded, {"opened", "impression", kOpenPaidRewarded, kReward, "closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(services::fullScreenKindName(c.kind));
    Recorder rec;
    // No front end is attached here, so nobody can press a close button and the advert has to
    // close itself when its time is up.
    SimulatedAdNetwork network(quickSettings());
    std::shared_ptr<services::FullScreenAd> ad;
    if (c.kind == FullScreenKind::Interstitial) {
      auto loaded = load<InterstitialAd>(network, network.settings().interstitialUnitId);
      ASSERT_TRUE(loaded.ad);
      watch(loaded.ad->events(), rec);
      loaded.ad->show();
      // loaded ends with this branch while the advert may still be playing. Its full-screen part
      // is kept for the canShow() check that both kinds share.
      ad = loaded.ad->fullScreenAd();
    } else {
      auto loaded = load<RewardedAd>(network, network.settings().rewardedUnitId);
      ASSERT_TRUE(loaded.ad);
      watch(loaded.ad->events(), rec);
      loaded.ad->show(rec.rewardHandler());
      ad = loaded.ad->fullScreenAd();
    }
    ASSERT_TRUE(rec.waitFor("closed"));

    // The whole list is compared, so a missing, repeated or misplaced event fails too. For a
    // rewarded advert the reward must come after "paid" and before "closed".
    EXPECT_EQ(rec.entries(), c.expected);
    EXPECT_TRUE(rec.noneOn(std::this_thread::get_id()));
    EXPECT_FALSE(network.currentFullScreen());
    EXPECT_FALSE(ad->canShow()) << "an advert shows once";
  }
}

TEST(SimulatedAdNetwork, RewardOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    std::chrono::milliseconds duration;
    bool waitForTheEnd;
    std::function<void(SimulatedAdNetwork&)> finish;
    std::vector<std::string> expected;
  };
  // The 10s duration is longer than kPatience, so the first case closes its advert well before the
  // end and expects no reward. The 20ms cases wait for the reward first, then end the show either
  // by closing it or by detaching the front end. Both ways must still deliver "closed", with the
  // reward given once.
  const std::vector<Case> cases = {
      {"closed early",
       10s,
       false,
       [](SimulatedAdNetwork& n) { EXPECT_TRUE(n.closeFullScreen()); },
       {"opened", "impression", kOpenPaidRewarded, "closed"}},
      {"closed after the end",
       20ms,
       true,
       [](SimulatedAdNetwork& n) { EXPECT_TRUE(n.closeFullScreen()); },
       {"opened", "impression", kOpenPaidRewarded, kReward, "closed"}},
      {"front end detached after the end",
       20ms,
       true,
       [](SimulatedAdNetwork& n) { n.setFrontEndAttached(false); },
       {"opened", "impression", kOpenPaidRewarded, kReward, "closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = quickSettings();
    settings.fullScreenDuration = c.duration;
    Recorder rec;
    SimulatedAdNetwork network(settings);
    // Attached before show(), so that the advert stays up after its time has run out instead of
    // closing itself.
    network.setFrontEndAttached(true);
    auto loaded = load<RewardedAd>(network, settings.rewardedUnitId);
    ASSERT_TRUE(loaded.ad);
    watch(loaded.ad->events(), rec);
    loaded.ad->show(rec.rewardHandler());
    ASSERT_TRUE(rec.waitFor("opened"));

    auto showing = network.currentFullScreen();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->adId, loaded.ad->fullScreenAd()->id());
    EXPECT_EQ(showing->kind, FullScreenKind::Rewarded);
    EXPECT_EQ(showing->unitId, settings.rewardedUnitId);
    // Only an upper bound holds for all cases: a 20ms advert may already be at 0 by the time this
    // thread gets here. The lower bound is checked below for the 10s case alone.
    EXPECT_LE(showing->secondsLeft, std::chrono::duration<double>(c.duration).count());
    if (c.waitForTheEnd) {
      ASSERT_TRUE(rec.waitFor(kReward));
      // Asked for again because the earlier value is a snapshot from before the countdown ended.
      showing = network.currentFullScreen();
      ASSERT_TRUE(showing) << "with a front end the advert waits for its close button";
      EXPECT_EQ(showing->secondsLeft, 0.0);
    } else {
      EXPECT_GT(showing->secondsLeft, 0.0);
    }

    c.finish(network);
    ASSERT_TRUE(rec.waitFor("closed"));
    EXPECT_EQ(rec.entries(), c.expected);
    EXPECT_FALSE(network.currentFullScreen());
    EXPECT_FALSE(network.closeFullScreen()) << "nothing left to close";
  }
}

TEST(SimulatedAdNetwork, ShowWhenItCannotShowFailsToOpen) {
  struct Case {
    const char* name;
    bool secondAdvert;  // else the same advert again
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"the same advert twice", false, "failed: This ad has already been shown."},
      {"another advert while one shows", true, "failed: Another full-screen ad is already showing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = quickSettings();
    // Longer than kPatience, so the first advert is still on the screen when the second show() is
    // refused.
    settings.fullScreenDuration = 10s;
    Recorder rec;
    Recorder againRec;
    SimulatedAdNetwork network(settings);
    network.setFrontEndAttached(true);
    auto first = load<InterstitialAd>(network, settings.interstitialUnitId);
    // Both adverts are loaded before either is shown, so the refusal below concerns the screen and
    // not the load.
    auto second = load<InterstitialAd>(network, settings.interstitialUnitId);
    ASSERT_TRUE(first.ad && second.ad);
    watch(first.ad->events(), rec);
    first.ad->show();
    ASSERT_TRUE(rec.waitFor("opened"));

    auto& again = c.secondAdvert ? second.ad : first.ad;
    // In the first case this is the same advert, so both recorders hear its events. againRec may
    // then hold other lines as well, which is why the test looks for the failure line and does not
    // compare whole lists.
    watch(again->events(), againRec);
    EXPECT_FALSE(again->canShow());
    again->show();
    ASSERT_TRUE(againRec.waitFor(c.failure));
    EXPECT_TRUE(againRec.noneOn(std::this_thread::get_id()));
    EXPECT_EQ(network.currentFullScreen()->adId, first.ad->fullScreenAd()->id()) << "the first stays on";
  }
}

TEST(SimulatedAdNetwork, DestroyedAdvertsDeliverNothingMore) {
  struct Case {
    const char* name;
    bool destroyFromOwnHandler;
  };
  for (const auto& c :
       std::vector<Case>{{"destroyed by the game", false}, {"destroyed by its handler", true}}) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    SimulatedAdNetwork network(quickSettings());
    auto loaded = load<RewardedAd>(network, network.settings().rewardedUnitId);
    ASSERT_TRUE(loaded.ad);
    watch(loaded.ad->events(), rec);
    auto ad = loaded.ad;
    if (c.destroyFromOwnHandler) {
      // Subscribed after watch(), so "opened" is recorded before this handler destroys the advert.
      // The call comes from inside the advert's own event, on the network's thread, and must not
      // deadlock.
      ad->events().openedFullScreen.subscribe([ad, &rec] {
        ad->destroy();
        rec.add("destroyed");
      });
    }
    ad->show(rec.rewardHandler());
    if (c.destroyFromOwnHandler) {
      ASSERT_TRUE(rec.waitFor("destroyed"));
    } else {
      ASSERT_TRUE(rec.waitFor("opened"));
      ad->destroy();
    }
    // Taken once destroy() has returned, so any line added later counts as an event delivered
    // after destruction. When the test thread destroys the advert, "impression" or "paid" may have
    // come first, so only the handler case can expect an exact list.
    auto afterDestroy = rec.entries();

    EXPECT_FALSE(network.currentFullScreen()) << "a destroyed advert leaves the screen";
    fence(network);
    EXPECT_EQ(rec.entries(), afterDestroy);
    if (c.destroyFromOwnHandler) {
      EXPECT_EQ(afterDestroy, (std::vector<std::string>{"opened", "destroyed"}));
    }
    EXPECT_FALSE(ad->canShow());
    // On a destroyed advert show() stays silent: not even a "failed" line may appear, unlike
    // show() on an advert that was merely used up.
    ad->show(rec.rewardHandler());
    ad->destroy();
    fence(network);
    EXPECT_EQ(rec.entries(), afterDestroy);
  }
}

TEST(SimulatedAdNetwork, BannerDestroyedWhileLoadingStaysGone) {
  auto settings = quickSettings();
  // Long enough for destroy() to come while the load is still pending.
  settings.latency = 20ms;
  SimulatedAdNetwork network(settings);
  auto doomed = network.createBanner(settings.bannerUnitId, AdSize::standard(), ScreenEdge::Top);
  doomed->load();
  doomed->destroy();
  // Loading after destroy() must not bring the banner back.
  doomed->load();
  // Started last and so due last: once this one has loaded, the answer for the destroyed banner
  // would have arrived as well.
  auto later = network.createBanner(settings.bannerUnitId, AdSize::standard(), ScreenEdge::Bottom);
  later->load();

  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!later->state().loaded && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(later->state().loaded);
  EXPECT_FALSE(doomed->state().loaded);
  auto shown = network.shownBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, later->id());
}

TEST(SimulatedAdNetwork, DestructionDropsPendingWorkAndOutlivingAdvertsStayHarmless) {
  Recorder rec;
  std::shared_ptr<InterstitialAd> survivor;
  std::shared_ptr<services::BannerView> banner;
  {
    auto settings = quickSettings();
    SimulatedAdNetwork quick(settings);
    survivor = load<InterstitialAd>(quick, settings.interstitialUnitId).ad;
    banner = quick.createBanner(settings.bannerUnitId, AdSize::standard(), ScreenEdge::Top);

    // With 10s of latency none of the three requests can be due before the block ends, so an entry
    // in rec could only come from the destructor running them.
    settings.latency = 10s;
    SimulatedAdNetwork slow(settings);
    slow.initialize([&](const services::InitStatus&) { rec.add("init"); });
    slow.loadInterstitial(settings.interstitialUnitId, [&](auto, auto) { rec.add("interstitial"); });
    slow.loadRewarded(settings.rewardedUnitId, [&](auto, auto) { rec.add("rewarded"); });
  }
  EXPECT_TRUE(rec.entries().empty()) << "pending callbacks are dropped, not run late";

  ASSERT_TRUE(survivor);
  watch(survivor->events(), rec);
  // With its network gone the advert refuses quietly. show() sends no "failed" event, so the list
  // stays empty.
  EXPECT_FALSE(survivor->canShow());
  survivor->show();
  survivor->destroy();
  EXPECT_TRUE(rec.entries().empty());
  banner->load();
  // load() answers at once with an error on the banner. If it stayed in the loading state, the
  // game would wait for a result that nobody can deliver.
  EXPECT_FALSE(banner->state().loading);
  EXPECT_FALSE(banner->state().error.empty());
  banner->destroy();
}

TEST(FakeAdService, LoadsWaitForTheTestAndFollowTheScript) {
  FakeAdService fake;
  fake.setFill("empty", false);
  Recorder rec;
  std::shared_ptr<InterstitialAd> interstitial;
  fake.loadInterstitial("any",
                        [&](const std::shared_ptr<InterstitialAd>& ad, const std::optional<AdError>& error) {
                          rec.add(ad ? "interstitial" : "interstitial failed");
                          EXPECT_FALSE(error);
                          interstitial = ad;
                        });
  fake.loadRewarded("empty", [&](const std::shared_ptr<RewardedAd>& ad, const std::optional<AdError>& error) {
    EXPECT_FALSE(ad);
    rec.add(error && error->code == AdErrorCode::NoFill ? "rewarded no fill" : "rewarded wrong");
  });
  auto filled = fake.createBanner("any", AdSize::standard(), ScreenEdge::Top);
  auto unfilled = fake.createBanner("empty", AdSize::standard(), ScreenEdge::Bottom);
  filled->load();
  unfilled->load();
  fake.initialize([&](const services::InitStatus& s) { rec.add(s.ready ? "ready" : "not ready"); });

  EXPECT_TRUE(rec.entries().empty());
  // Counts the two adverts and the two banners. The pending initialize() is not a load and is
  // completed by its own call.
  EXPECT_EQ(fake.pendingLoads(), 4u);
  EXPECT_TRUE(fake.shownBanners().empty());
  EXPECT_EQ(fake.completeLoads(), 4u);
  EXPECT_EQ(fake.completeInitialize(), 1u);
  // Read straight after the calls without waiting: in this delivery mode the callbacks have run by
  // the time completeLoads() and completeInitialize() return.
  EXPECT_EQ(rec.entries(), (std::vector<std::string>{"interstitial", "rewarded no fill", "ready"}));
  EXPECT_EQ(fake.pendingLoads(), 0u);
  auto shown = fake.shownBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, filled->id());
  EXPECT_EQ(unfilled->state().error, FakeAdService::kNoFillMessage);
  ASSERT_TRUE(interstitial);
  EXPECT_TRUE(interstitial->canShow());
}

TEST(FakeAdService, TestCallsPlayTheAdvertOnShow) {
  Recorder rec;
  Recorder interRec;
  FakeAdService fake;
  std::shared_ptr<RewardedAd> ad;
  fake.loadRewarded("reward", [&](auto loaded, auto) { ad = loaded; });
  fake.completeLoads();
  ASSERT_TRUE(ad);
  watch(ad->events(), rec);

  // The play calls return whether they found an advert to act on, so a test notices a step that
  // had no effect.
  EXPECT_FALSE(fake.open()) << "nothing on show yet";
  ad->show(rec.rewardHandler());
  auto onShow = fake.onShow();
  ASSERT_TRUE(onShow);
  EXPECT_EQ(onShow->kind, FullScreenKind::Rewarded);
  EXPECT_EQ(onShow->unitId, "reward");
  EXPECT_FALSE(ad->canShow());
  // A second show() of the advert on the screen is counted in showRequests() but sends nothing:
  // the list below has no "failed" line.
  ad->show(rec.rewardHandler());
  EXPECT_EQ(fake.showRequests(), 2u);

  // One open() plays three events in a row: "opened", "impression" and "paid 42 EUR".
  EXPECT_TRUE(fake.open(services::AdValue{42, "EUR"}));
  EXPECT_TRUE(fake.click());
  EXPECT_TRUE(fake.earnReward(Reward{"coins", 3}));
  EXPECT_TRUE(fake.close());
  EXPECT_FALSE(fake.onShow());
  EXPECT_FALSE(fake.close());
  EXPECT_EQ(rec.entries(), (std::vector<std::string>{"opened", "impression", "paid 42 EUR", "clicked",
                                                     "reward coins 3", "closed"}));

  // An interstitial earns nothing, fails to open when told to, and a destroyed one takes no more calls.
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  fake.loadInterstitial("inter", [&](auto loaded, auto) { ads.push_back(loaded); });
  fake.loadInterstitial("inter", [&](auto loaded, auto) { ads.push_back(loaded); });
  fake.completeLoads();
  ASSERT_EQ(ads.size(), 2u);
  watch(ads[0]->events(), interRec);
  ads[0]->show();
  EXPECT_FALSE(fake.earnReward(Reward{"coins", 1}));
  EXPECT_TRUE(fake.failToOpen(AdError{AdErrorCode::NetworkError, "boom"}));
  // The single line also shows that the refused earnReward() sent no event.
  EXPECT_EQ(interRec.entries(), std::vector<std::string>{"failed: boom"});
  // Possible only because the failed advert has left the screen. destroy() then frees it again
  // without a "closed" event.
  ads[1]->show();
  ads[1]->destroy();
  EXPECT_FALSE(fake.onShow());
  EXPECT_FALSE(fake.open());
}

// The game's glue: service callbacks only post to the main-thread queue; the main thread runs them in order.
TEST(FakeAdService, WorkerDeliveryHandsOverToTheMainThreadInArrivalOrder) {
  engine::MainThreadQueue mainQueue;
  std::vector<std::string> onMain;
  Recorder offMain;
  // Records the calling thread in offMain and queues a copy of the text. onMain is written only by
  // the queued functions, so it needs no lock as long as they run on the main thread.
  auto post = [&](const std::string& what) {
    offMain.add(what);
    mainQueue.post([&onMain, what] { onMain.push_back(what); });
  };
  FakeAdService fake(FakeAdService::Delivery::Worker);

  std::shared_ptr<RewardedAd> ad;
  fake.loadRewarded("reward", [&](const std::shared_ptr<RewardedAd>& loaded, const std::optional<AdError>&) {
    ad = loaded;
    post("loaded");
    // Subscribed inside the load callback, before the game can call show(), so no event can slip
    // by.
    loaded->events().openedFullScreen.subscribe([&] { post("opened"); });
    loaded->events().paid.subscribe([&](const services::AdValue&) { post("paid"); });
    loaded->events().closedFullScreen.subscribe([&] { post("closed"); });
  });
  fake.completeLoads();
  // ad is written on the worker thread. Waiting until the worker is idle makes it available to
  // read here.
  fake.waitIdle();
  ASSERT_TRUE(ad);
  ad->show([&](const Reward&) { post("reward"); });
  // The three calls follow one another without waiting, so the order checked at the end is the one
  // the worker kept.
  fake.open();
  fake.earnReward(Reward{"coins", 1});
  fake.close();
  fake.waitIdle();

  EXPECT_TRUE(offMain.noneOn(std::this_thread::get_id()));
  EXPECT_TRUE(onMain.empty()) << "nothing touches game state off the main thread";
  // take() hands over the queued functions and this loop plays the main thread's part, running
  // them in the order they were posted.
  for (auto& fn : mainQueue.take()) fn();
  EXPECT_EQ(onMain, (std::vector<std::string>{"loaded", "opened", "paid", "reward", "closed"}));
}

TEST(FakeAdService, DestructionWaitsForTheRunningCallbackAndNothingRunsAfterIt) {
  Recorder rec;
  std::shared_ptr<InterstitialAd> survivor;
  std::promise<void> started;
  std::promise<void> release;
  // Declared outside the block so that it can be joined after the fake is gone. It has to release
  // the callback while the destructor is waiting.
  std::thread opener;
  {
    FakeAdService fake(FakeAdService::Delivery::Worker);
    auto gate = release.get_future().share();
    fake.loadInterstitial("a",
                          [&, gate](std::shared_ptr<InterstitialAd> loaded, const std::optional<AdError>&) {
                            started.set_value();
                            gate.wait();
                            survivor = std::move(loaded);
                            rec.add("first");
                          });
    fake.loadInterstitial("b", [&](auto, auto) { rec.add("second"); });
    fake.completeLoads();
    // The block may end only once the first callback is running. Otherwise the destructor could
    // find nothing to wait for.
    ASSERT_EQ(started.get_future().wait_for(kPatience), std::future_status::ready);
    opener = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      release.set_value();
    });
  }
  // Read before the join, so that "first" can only be there if the destructor waited out the
  // roughly 20ms until the release.
  auto entries = rec.entries();
  opener.join();
  ASSERT_FALSE(entries.empty()) << "the destructor waited for the callback that was running";
  // Only the front is fixed. Whether "second" ran during destruction or was dropped is left open,
  // but it must not come later, which the next check covers.
  EXPECT_EQ(entries.front(), "first");
  EXPECT_EQ(rec.entries(), entries);

  ASSERT_TRUE(survivor);
  watch(survivor->events(), rec);
  EXPECT_FALSE(survivor->canShow());
  survivor->show();
  survivor->destroy();
  EXPECT_EQ(rec.entries(), entries);
}

}  // namespace
