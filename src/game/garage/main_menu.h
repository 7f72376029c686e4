#pragma once
// The button board of the menu scene: the map to drive, the police switch, the engine quality level for this
// visit, the play-mode flags, the post-processing switch, money and quitting. When the menu starts it clears
// the choices of the previous drive (police off, no play mode, no retried chase) and asks the rewarded and
// the interstitial advert components for a load, so that their adverts are ready later. The map loading
// screen and the driving scene read what it stores.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class InterstitialAds;
class RewardedAds;

class MainMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> PostProccessingObject;
  engine::Ref<engine::Toggle> PostPToggle;
  engine::Ref<RewardedAds> rewardedAds;
  engine::Ref<InterstitialAds> interstitialAds;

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

  static void reflect(engine::ClassBuilder<MainMenu>& c);

 private:
  void chooseMap(int map);
  void setQuality(int level);
  void showPostProcessing(bool on);
  void preloadAdverts();

  engine::Event<bool>::ListenerId toggleListener_ = 0;
};

}  // namespace game
