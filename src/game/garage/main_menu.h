#pragma once
// The button board of the menu scene: the map to drive, the police switch, the engine quality level for this
// visit, the play-mode flags, the post-processing switch, money and quitting. When the menu starts it clears
// the choices of the previous drive (police off, no play mode) and preloads an interstitial and a rewarded
// advert, which it holds until it goes. The map loading screen and the driving scene read what it stores.
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/reflection.h"
#include "engine/ui.h"
#include "services/ads/full_screen_ad.h"

namespace game {

class MainMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> PostProccessingObject;
  engine::Ref<engine::Toggle> PostPToggle;

  void onStart() override;
  void onDestroyed() override;

  void ChooseMap0();
  void ChooseMap1();
  void ChooseMap2();
  void PoliceOn();
  void PoliceOff();
  void QualiltyLow();
  void QualiltyMedium();
  void QualiltyHigh();
  void EnableParkingMode();
  void DisableParkingMode();
  void EnableTransportMode();
  void DisableTransportMode();
  void AddMoney();
  void PostProcessingChange(bool isOn);
  void CloseGame();

  // The adverts preloaded when the menu started; none until their loads succeed.
  const std::shared_ptr<services::InterstitialAd>& preloadedInterstitial() const { return interstitial_; }
  const std::shared_ptr<services::RewardedAd>& preloadedRewarded() const { return rewarded_; }

  static void reflect(engine::ClassBuilder<MainMenu>& c);

 private:
  void chooseMap(int map);
  void setQuality(int level);
  void showPostProcessing(bool on);
  void preloadAdverts();

  std::string _interstitialAdUnitId = "citydrive-interstitial";
  std::string _rewardedAdUnitId = "citydrive-rewarded";
  std::shared_ptr<services::InterstitialAd> interstitial_;
  std::shared_ptr<services::RewardedAd> rewarded_;
  engine::Event<bool>::ListenerId toggleListener_ = 0;
};

}  // namespace game
