#pragma once
// A scene with the interstitial and rewarded advert components, the rewarded button and its cooldown label,
// the account component and optionally the two interstitial triggers, on the test advertising service with
// deliveries from its own worker thread, and a wall clock the test sets.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "engine/ui.h"
#include "game/ads/interstitial_ads.h"
#include "game/ads/rewarded_ads.h"
#include "game/game_fixture.h"
#include "services/account/fake_account_service.h"
#include "services/ads/fake_ad_service.h"
#include "services/database/fake_tree_database.h"

namespace gametest {

struct AdvertSceneOptions {
  bool repeatAction = false;
  // RepeatAction's interval; the component's default when unset.
  std::optional<float> interval;
  bool randomiser = false;
};

inline std::string advertScene(const AdvertSceneOptions& o = {}) {
  using nlohmann::json;
  json rewarded = {{"type", "RewardedAds"},
                   {"CloudAuthManager", "Account"},
                   {"adButton", "Canvas/WatchAd"},
                   {"cooldownText", "Canvas/Cooldown"}};
  json objects = {
      {{"name", "Account"}, {"components", {{{"type", "CloudAuthManager"}, {"fallbackURL", ""}}}}},
      {{"name", "Ads"}, {"components", {{{"type", "InterstitialAds"}}, rewarded}}},
      {{"name", "Canvas"},
       {"components", {{{"type", "Canvas"}}}},
       {"children",
        {{{"name", "WatchAd"}, {"components", {{{"type", "Button"}}}}},
         {{"name", "Cooldown"}, {"active", false}, {"components", {{{"type", "Label"}}}}}}}}};
  if (o.repeatAction) {
    json timer = {{"type", "RepeatAction"}, {"AdsManager", "Ads"}};
    if (o.interval) timer["intervalInSeconds"] = *o.interval;
    objects.push_back({{"name", "Timer"}, {"components", {timer}}});
  }
  if (o.randomiser)
    objects.push_back({{"name", "Chance"}, {"components", {{{"type", "Randomiser"}, {"Ads", "Ads"}}}}});
  return json{{"format", 1}, {"objects", objects}}.dump();
}

struct AdvertWorld {
  static constexpr float kFrame = 1.0f / 60;

  // The world first, so that the services, whose threads deliver into it, go before it.
  GameWorld w;
  services::FakeAdService ads{services::FakeAdService::Delivery::Worker};
  services::FakeAccountService account;
  services::FakeTreeDatabase db;
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{9};

  AdvertWorld() {
    w->provide<services::AdService>(&ads);
    w->provide<services::AccountService>(&account);
    w->provide<services::TreeDatabase>(&db);
    w->time().setClock([this] { return now; });
  }
  void open(const AdvertSceneOptions& o = {}) { w.open("Adverts", advertScene(o)); }
  // Lets the service's thread deliver everything asked for so far, then plays the frame that takes it over.
  void deliver() {
    ads.waitIdle();
    w->step(kFrame);
  }
  void answerLoads() {
    ads.completeLoads();
    deliver();
  }
  void settleAccount() {
    for (int i = 0; i < 10; ++i) {
      account.releaseAll();
      db.releaseAll();
      w->step(kFrame);
    }
  }

  game::InterstitialAds& interstitial() { return *w->findByPath("Ads")->component<game::InterstitialAds>(); }
  game::RewardedAds& rewarded() { return *w->findByPath("Ads")->component<game::RewardedAds>(); }
  engine::Button& button() { return *w->findByPath("Canvas/WatchAd")->component<engine::Button>(); }
  engine::SceneObject& cooldownObject() { return *w->findByPath("Canvas/Cooldown"); }
  std::string cooldownLabel() { return cooldownObject().component<engine::Label>()->text; }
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

}  // namespace gametest
