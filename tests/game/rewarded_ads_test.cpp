/*
 * Drives the rewarded-advert button against a fake advert network, a fake account database and a
 * wall clock held in `now`, and checks the loading, showing, paying and cooldown rules. The fill
 * setting and stored preferences have to be in place before open(), because the first load and the
 * stored LastAdTime are taken up from there. Network events are raised on `ads` and then handed to
 * the game with deliver(), answerLoads() or settleAccount(). Log lines count as behaviour, so the
 * log is cleared just before a compared stretch.
 */
#include "game/ads/rewarded_ads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/text_format.h"
#include "game/advert_scene.h"
#include "game/progress/cloud_auth_manager.h"

namespace {

using gametest::AdvertWorld;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string kLoaded =
    "I Rewarded ad loaded with response : Fake rewarded response for unit 'citydrive-rewarded'.";

// Gives the text form in which LastAdTime is stored: UTC as yyyy-MM-dd HH:mm:ss, with no fraction
// of a second.
std::string stamp(std::chrono::system_clock::time_point t) {
  return engine::dateTimeText(engine::utcDateTime(t));
}

// Opened with its own start load answered.
struct Rewarded : AdvertWorld {
  explicit Rewarded(bool fills = true) {
    // The fill is chosen before open() because opening already requests the first advert. Clearing
    // the log ahead of answerLoads() leaves just the answer to that load in lines().
    ads.setFill("citydrive-rewarded", fills);
    open();
    w->log().clear();
    answerLoads();
  }
  // Shows the held advert through the button and lets it open.
  void watch() {
    // The click asks for the show and ads.open() reports that the advert came up. By the end of
    // deliver() the opening time is stored and the cooldown has begun.
    button().click();
    ads.open();
    deliver();
  }
};

TEST(RewardedAds, TheButtonShowsOnlyAnAdvertThatHasLoadedAndNotShownYet) {
  struct Case {
    const char* name;
    bool fills;
    Lines loadLines;
    bool shows;
  };
  const Case cases[] = {
      {"loaded", true, {kLoaded}, true},
      {"failed load", false, {"E Rewarded ad failed to load an ad with error : No fill."}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rewarded r(c.fills);
    EXPECT_EQ(r.lines(), c.loadLines);
    r.w->log().clear();
    r.button().click();
    // ASSERT rather than EXPECT, since the next check dereferences onShow().
    ASSERT_EQ(r.ads.onShow().has_value(), c.shows);
    EXPECT_EQ(r.lines(), Lines{}) << "a press logs nothing";
    if (c.shows) {
      EXPECT_EQ(r.ads.onShow()->kind, services::FullScreenKind::Rewarded);
      r.ads.close();
      r.deliver();
      r.w->log().clear();
      // Closing uses up the held advert and the test answers no further load, so this press has
      // nothing to show and the request count stays at 1.
      r.button().click();
      EXPECT_EQ(r.lines(), Lines{});
      EXPECT_FALSE(r.ads.onShow()) << "a shown advert is not shown again";
      EXPECT_EQ(r.ads.showRequests(), 1u);
    }
  }

  // Before the first answer.
  AdvertWorld early;
  // A plain AdvertWorld, because the Rewarded constructor would already answer the load.
  early.open();
  early.w->log().clear();
  early.button().click();
  EXPECT_EQ(early.ads.showRequests(), 0u);
  EXPECT_EQ(early.lines(), Lines{});
}

TEST(RewardedAds, AnEarnedRewardPaysAThousandOnceAndSavesTheProgressToTheAccount) {
  struct Case {
    const char* name;
    bool signedIn;
    // The reported amount is logged but does not set the payment: 2500 stored with 10 reported
    // gives 3500, and 0 reported still pays 1000.
    double reportedAmount;
    std::optional<int> stored;
  };
  const Case cases[] = {
      {"signed in, the network reports 10", true, 10, 2500},
      {"signed in, no balance yet, the network reports 0", true, 0, std::nullopt},
      {"no account", false, 250.5, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rewarded r;
    if (c.stored) r.w.prefs().setInt("Money", *c.stored);
    if (c.signedIn) {
      r.account.addUser("driver@city.test", "secret1");
      r.account.signInNow("driver@city.test");
      r.w.prefs().setString("UserId", "fake-user-1");
    }
    r.settleAccount();
    r.w->log().clear();
    const int expected = c.stored.value_or(0) + 1000;

    r.button().click();
    ASSERT_TRUE(r.ads.earnReward({"coins", c.reportedAmount}));
    // The network side has finished here, yet the balance must still be the old one. It changes in
    // deliver(), which keeps the payment on the main thread.
    r.ads.waitIdle();
    EXPECT_EQ(r.w.prefs().getInt("Money"), c.stored.value_or(0)) << "paid on the main thread only";
    r.deliver();
    EXPECT_EQ(r.w.prefs().getInt("Money"), expected);
    EXPECT_EQ(r.w->log().count("Rewarded ad rewarded the user. Type: coins, amount: " +
                               engine::floatText(static_cast<float>(c.reportedAmount)) + "."),
              1u);
    r.ads.close();
    r.settleAccount();
    EXPECT_EQ(r.w.prefs().getInt("Money"), expected) << "paid once";
    EXPECT_EQ(r.rewarded().Money, expected);
    if (c.signedIn) {
      EXPECT_EQ(r.db.peek("users/fake-user-1/savedPrefs/Money").value(), services::Value(expected));
      EXPECT_EQ(r.w->log().count("All data saved successfully!"), 1u);
    } else {
      EXPECT_EQ(r.w->log().texts(engine::LogLevel::Error), Lines{"User is not logged in."});
    }
  }
}

TEST(RewardedAds, TheRewardReplacesTheAccountsRecordOnlyWhenThisDeviceAgreesWithIt) {
  struct Case {
    const char* name;
    // What the session did after a plain sign-in: "" nothing, "load" or "save".
    const char* then;
    // Whether the reward may overwrite the account's record. After a bare sign-in the account
    // holds 50000 and this device 0, so a save would replace 50000 with 1000.
    bool saves;
  };
  const Case cases[] = {
      {"plain sign-in, nothing loaded", "", false},
      {"signed in, then the record loaded", "load", true},
      {"signed in, then saved on purpose", "save", true},
  };
  const services::Value::Map account = {{"Money", 50000}, {"M3", 1}, {"ParkinglevelReached", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rewarded r;
    r.account.addUser("driver@city.test", "secret1");
    r.db.put("users/fake-user-1/savedPrefs", account);
    r.settleAccount();
    game::CloudAuthManager& manager = *r.w->findByPath("Account")->component<game::CloudAuthManager>();
    auto field = [&](const char* name, const char* text) {
      auto* input = r.w->createObject(name)->addComponent<engine::InputField>();
      input->text = text;
      return engine::Ref<engine::InputField>(input);
    };
    manager.emailInputField = field("Email", "driver@city.test");
    manager.passwordInputField = field("Password", "secret1");
    manager.Login();
    r.settleAccount();
    ASSERT_TRUE(manager.user);
    // Loading brings the account's 50000 to the device, so the reward makes 51000. Saving writes
    // the device's own state to the account, so the reward makes 1000. Either way both sides agree
    // before the advert.
    if (std::string(c.then) == "load") manager.LoadAllPrefs();
    if (std::string(c.then) == "save") manager.SaveAllPrefs();
    r.settleAccount();
    const services::Value before = r.db.peek("users/fake-user-1/savedPrefs").value();
    r.w->log().clear();

    r.watch();
    ASSERT_TRUE(r.ads.earnReward({"coins", 10}));
    r.deliver();
    r.ads.close();
    r.settleAccount();
    const int32_t balance = r.w.prefs().getInt("Money");
    EXPECT_EQ(balance, (std::string(c.then) == "load" ? 50000 : 0) + 1000) << "the reward is always paid";
    if (c.saves) {
      EXPECT_EQ(r.db.peek("users/fake-user-1/savedPrefs/Money").value(), services::Value(balance));
      EXPECT_EQ(r.w->log().count("All data saved successfully!"), 1u);
    } else {
      EXPECT_EQ(r.db.peek("users/fake-user-1/savedPrefs").value(), before);
      EXPECT_EQ(before, services::Value(account));
      EXPECT_TRUE(
          r.w->log().contains("The reward is kept on this device; the account's saved progress is not "
                              "replaced before it has been "
                              "loaded or saved here."));
      // The save button still saves.
      manager.SaveAllPrefs();
      r.settleAccount();
      EXPECT_EQ(r.db.peek("users/fake-user-1/savedPrefs/Money").value(), services::Value(balance));
    }
  }
}

TEST(RewardedAds, AStoredOpeningTimeKeepsTheButtonOffAndCountsDownOnTheWallClock) {
  AdvertWorld r;
  // The cooldown lasts 300 s, so an opening 100 s ago leaves 200 s, shown as 03:20.
  r.w.prefs().setString("LastAdTime", stamp(r.now - seconds(100)));
  r.open();
  r.answerLoads();
  EXPECT_TRUE(r.rewarded().isCooldown);
  EXPECT_FALSE(r.button().interactable);
  EXPECT_TRUE(r.cooldownObject().activeSelf());
  EXPECT_EQ(r.cooldownLabel(), "03:20");

  struct Tick {
    milliseconds advance;
    const char* label;
  };
  // The time left after each advance is 199.5 s, 139.5 s and 0.5 s. The label drops the fraction,
  // so it reads 00:00 while the button is still off.
  const Tick ticks[] = {{milliseconds(500), "03:19"}, {seconds(60), "02:19"}, {seconds(139), "00:00"}};
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.label);
    r.now += t.advance;
    r.w->step(AdvertWorld::kFrame);
    EXPECT_EQ(r.cooldownLabel(), t.label);
    EXPECT_FALSE(r.button().interactable);
  }
  // Game time is not what counts.
  r.w->stepSeconds(20.0f, 0.25f);
  // The wall clock stood still during those 20 s of frames, so 0.5 s is still left.
  EXPECT_TRUE(r.rewarded().isCooldown);

  r.w->log().clear();
  r.now += milliseconds(500);  // 300 s since the opening
  r.w->step(AdvertWorld::kFrame);
  EXPECT_FALSE(r.rewarded().isCooldown);
  EXPECT_TRUE(r.button().interactable);
  EXPECT_FALSE(r.cooldownObject().activeSelf());
  // The end of the cooldown requests an advert by itself; the button can show it once that load is
  // answered.
  EXPECT_EQ(r.lines(), Lines{"I Loading the rewarded ad."});
  r.answerLoads();
  r.button().click();
  EXPECT_TRUE(r.ads.onShow());
}

// Exactly 300 s already counts as over. Unreadable text and a time in the future are ignored with
// a warning: an opening stored an hour ahead would otherwise mean a wait of 3900 s.
TEST(RewardedAds, StoredTimesThatStartNoCooldown) {
  struct Case {
    const char* name;
    std::function<void(engine::Prefs&, std::chrono::system_clock::time_point)> store;
    Lines warnings;
  };
  const Case cases[] = {
      {"no key", [](engine::Prefs&, auto) {}, {}},
      {"300 s ago",
       [](engine::Prefs& p, auto now) { p.setString("LastAdTime", stamp(now - seconds(300))); },
       {}},
      {"a day ago",
       [](engine::Prefs& p, auto now) { p.setString("LastAdTime", stamp(now - seconds(86400))); },
       {}},
      {"another culture's text",
       [](engine::Prefs& p, auto) { p.setString("LastAdTime", "14.03.2026 08:58:20"); },
       {"Stored LastAdTime '14.03.2026 08:58:20' is not a date and time (yyyy-MM-dd HH:mm:ss): no "
        "cooldown."}},
      {"ahead of the clock",
       [](engine::Prefs& p, auto now) { p.setString("LastAdTime", stamp(now + seconds(3600))); },
       {"Stored LastAdTime '2026-03-14 10:00:00' is ahead of the clock: no cooldown."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertWorld a;
    c.store(a.w.prefs(), a.now);
    a.open();
    a.w->step(AdvertWorld::kFrame);
    EXPECT_FALSE(a.rewarded().isCooldown);
    EXPECT_TRUE(a.button().interactable);
    EXPECT_FALSE(a.cooldownObject().activeSelf());
    EXPECT_EQ(a.w->log().texts(engine::LogLevel::Warning), c.warnings);
  }
}

TEST(RewardedAds, OpeningTheAdvertStoresTheTimeFlushedAndStartsTheCooldownAtOnce) {
  Rewarded r;
  // The extra 700 ms is lost in the stored text, so 299.3 s remain on the next frame and the label
  // reads 04:59.
  r.now += milliseconds(700);
  r.watch();
  EXPECT_EQ(r.lines(),
            (Lines{kLoaded, "I Rewarded ad recorded an impression.", "I Rewarded ad paid 1000 USD."}));
  // Drops whatever was not flushed, so the read that follows proves the opening time had really
  // been saved.
  r.w.prefs().discardUnsaved();
  EXPECT_EQ(r.w.prefs().getString("LastAdTime"), "2026-03-14 09:00:00");
  EXPECT_TRUE(r.rewarded().isCooldown);
  EXPECT_FALSE(r.button().interactable);
  r.w->step(AdvertWorld::kFrame);
  EXPECT_EQ(r.cooldownLabel(), "04:59");

  // An erase of every key while cooling down ends the cooldown instead of keeping the button off.
  r.w.prefs().deleteAll();
  r.w->step(AdvertWorld::kFrame);
  EXPECT_FALSE(r.rewarded().isCooldown);
  EXPECT_TRUE(r.button().interactable);
}

TEST(RewardedAds, FormatTimeGivesWholeMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Seconds are cut, not rounded (299.5 gives 04:59), and minutes run on past an hour instead of
  // wrapping: 6000 / 60 is 100.
  const Case cases[] = {{299.5f, "04:59"}, {65, "01:05"}, {0.5f, "00:00"}, {0, "00:00"}, {6000, "100:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::RewardedAds::FormatTime(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
