#include "game/garage/main_menu.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/ads/interstitial_ads.h"
#include "game/ads/rewarded_ads.h"
#include "game/progress/balance.h"

namespace game {

void MainMenu::reflect(engine::ClassBuilder<MainMenu>& c) {
  c.field("PostProccessingObject", &MainMenu::PostProccessingObject)
      .field("PostPToggle", &MainMenu::PostPToggle)
      .field("rewardedAds", &MainMenu::rewardedAds)
      .field("interstitialAds", &MainMenu::interstitialAds)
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
  // A retried chase can also be left by the map's own menu button; without the key every map follows its
  // own chase setting again (a stored 0 would stop the chase map from chasing).
  prefs().deleteKey("ChaseMode");
}

void MainMenu::onDestroyed() {
  if (PostPToggle) PostPToggle->onValueChanged.remove(toggleListener_);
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
  addToBalance(prefs(), 1000);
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
  // Each component reports its own outcome; a missing one only skips its preload.
  if (rewardedAds)
    rewardedAds->LoadRewardedAd();
  else
    log().error("MainMenu on '" + object().path() + "' has no rewardedAds set.");
  if (interstitialAds)
    interstitialAds->LoadInterstitialAd();
  else
    log().error("MainMenu on '" + object().path() + "' has no interstitialAds set.");
}

}  // namespace game
