#include "game/garage/main_menu.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/world.h"
#include "services/ads/ad_service.h"

namespace game {

namespace {

// What a preload writes to the log; the same sentences as the advert components' own loads.
struct AdvertTexts {
  const char* loading;
  const char* loaded;
  const char* failed;
};

constexpr AdvertTexts kInterstitialTexts{
    "Loading the interstitial ad.",
    "Interstitial ad loaded with response : ", "interstitial ad failed to load an ad with error : "};
constexpr AdvertTexts kRewardedTexts{"Loading the rewarded ad.", "Rewarded ad loaded with response : ",
                                     "Rewarded ad failed to load an ad with error : "};

// Starts one load through `request`. The answer comes on the advertising service's thread and is handed to
// the main thread, where it is logged and, while the menu still exists, given to `keep`; an advert that
// arrives after the menu has gone is destroyed, since nothing could show it. Holding the world by reference
// is safe: the services stop delivering before the world goes.
template <class Ad, class Request, class Keep>
void preload(MainMenu& menu, const AdvertTexts& texts, Request request, Keep keep) {
  engine::World& world = menu.world();
  world.log().info(texts.loading);
  engine::Ref<MainMenu> self(&menu);
  request([&world, self, texts, keep](std::shared_ptr<Ad> ad, std::optional<services::AdError> error) {
    world.mainThread().post([&world, self, texts, keep, ad = std::move(ad), error = std::move(error)] {
      if (!ad || error) {
        world.log().error(std::string(texts.failed) + (error ? error->message : "no advert came back"));
        if (ad) ad->destroy();
        return;
      }
      world.log().info(texts.loaded + ad->responseInfo());
      if (self)
        keep(*self, ad);
      else
        ad->destroy();
    });
  });
}

template <class Ad>
void replace(std::shared_ptr<Ad>& slot, std::shared_ptr<Ad> ad) {
  if (slot) slot->destroy();
  slot = std::move(ad);
}

}  // namespace

void MainMenu::reflect(engine::ClassBuilder<MainMenu>& c) {
  c.field("PostProccessingObject", &MainMenu::PostProccessingObject)
      .field("PostPToggle", &MainMenu::PostPToggle)
      .field("_interstitialAdUnitId", &MainMenu::_interstitialAdUnitId)
      .field("_rewardedAdUnitId", &MainMenu::_rewardedAdUnitId)
      .method("ChooseMap0", &MainMenu::ChooseMap0)
      .method("ChooseMap1", &MainMenu::ChooseMap1)
      .method("ChooseMap2", &MainMenu::ChooseMap2)
      .method("PoliceOn", &MainMenu::PoliceOn)
      .method("PoliceOff", &MainMenu::PoliceOff)
      .method("QualiltyLow", &MainMenu::QualiltyLow)
      .method("QualiltyMedium", &MainMenu::QualiltyMedium)
      .method("QualiltyHigh", &MainMenu::QualiltyHigh)
      .method("EnableParkingMode", &MainMenu::EnableParkingMode)
      .method("DisableParkingMode", &MainMenu::DisableParkingMode)
      .method("EnableTransportMode", &MainMenu::EnableTransportMode)
      .method("DisableTransportMode", &MainMenu::DisableTransportMode)
      .method("AddMoney", &MainMenu::AddMoney)
      .method("PostProcessingChange", &MainMenu::PostProcessingChange)
      .method("CloseGame", &MainMenu::CloseGame);
}

void MainMenu::onStart() {
  // A missing setting is reported and skipped, so that the resets below still happen.
  if (PostPToggle) {
    engine::Ref<MainMenu> self(this);
    toggleListener_ = PostPToggle->onValueChanged.add([self](bool on) {
      if (self) self->PostProcessingChange(on);
    });
  } else {
    log().error("MainMenu on '" + object().path() + "' has no PostPToggle set.");
  }
  if (!PostProccessingObject)
    log().error("MainMenu on '" + object().path() + "' has no PostProccessingObject set.");

  PoliceOff();
  preloadAdverts();

  int postProcessing = prefs().getInt("PostProcessing", 1);
  if (postProcessing == 0 || postProcessing == 1) {
    showPostProcessing(postProcessing == 1);
    // Without this the switch would show the scene's state rather than the stored one, and its first press
    // would only repeat the stored choice.
    if (PostPToggle) PostPToggle->setIsOnWithoutNotify(postProcessing == 1);
  }

  DisableParkingMode();
  DisableTransportMode();
}

void MainMenu::onDestroyed() {
  if (PostPToggle) PostPToggle->onValueChanged.remove(toggleListener_);
  if (interstitial_) interstitial_->destroy();
  if (rewarded_) rewarded_->destroy();
  interstitial_.reset();
  rewarded_.reset();
}

void MainMenu::ChooseMap0() {
  chooseMap(0);
}
void MainMenu::ChooseMap1() {
  chooseMap(1);
}
void MainMenu::ChooseMap2() {
  chooseMap(2);
}

void MainMenu::PoliceOn() {
  prefs().setInt("Police", 1);
}
void MainMenu::PoliceOff() {
  prefs().setInt("Police", 0);
}

void MainMenu::QualiltyLow() {
  setQuality(0);
}
void MainMenu::QualiltyMedium() {
  setQuality(1);
}
void MainMenu::QualiltyHigh() {
  setQuality(2);
}

void MainMenu::EnableParkingMode() {
  prefs().setInt("ParkingMode", 1);
}
void MainMenu::DisableParkingMode() {
  prefs().setInt("ParkingMode", 0);
}
void MainMenu::EnableTransportMode() {
  prefs().setInt("TransportMode", 1);
}
void MainMenu::DisableTransportMode() {
  prefs().setInt("TransportMode", 0);
}

void MainMenu::AddMoney() {
  // A balance at the top of the range stays there instead of wrapping to a debt.
  int64_t balance = static_cast<int64_t>(prefs().getInt("Money", 0)) + 1000;
  prefs().setInt("Money",
                 static_cast<int32_t>(std::min<int64_t>(balance, std::numeric_limits<int32_t>::max())));
}

void MainMenu::PostProcessingChange(bool isOn) {
  prefs().setInt("PostProcessing", isOn ? 1 : 0);
  showPostProcessing(isOn);
}

void MainMenu::CloseGame() {
  world().requestQuit();
}

void MainMenu::chooseMap(int map) {
  prefs().setInt("MapSelected", map);
  prefs().flush();
}

void MainMenu::setQuality(int level) {
  // For this visit only: the driving scene applies the stored "Quality" of the settings screens.
  world().render().setQualityLevel(level, true);
}

void MainMenu::showPostProcessing(bool on) {
  if (PostProccessingObject) PostProccessingObject->setActive(on);
}

void MainMenu::preloadAdverts() {
  auto* ads = world().service<services::AdService>();
  if (!ads) {
    log().warning("No advertising service: the adverts are not preloaded.");
    return;
  }
  preload<services::RewardedAd>(
      *this, kRewardedTexts,
      [ads, unit = _rewardedAdUnitId](services::RewardedLoadCallback done) { ads->loadRewarded(unit, done); },
      [](MainMenu& menu, std::shared_ptr<services::RewardedAd> ad) {
        replace(menu.rewarded_, std::move(ad));
      });
  preload<services::InterstitialAd>(
      *this, kInterstitialTexts,
      [ads, unit = _interstitialAdUnitId](services::InterstitialLoadCallback done) {
        ads->loadInterstitial(unit, done);
      },
      [](MainMenu& menu, std::shared_ptr<services::InterstitialAd> ad) {
        replace(menu.interstitial_, std::move(ad));
      });
}

}  // namespace game
