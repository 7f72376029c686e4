#pragma once
// The rewarded advert behind the menu's "watch an ad" button: loads it, shows it on a press, pays 1000 into
// "Money" when the player has earned the reward and saves the progress to the account. The time the advert
// opened is stored (UTC, "yyyy-MM-dd HH:mm:ss") and starts a cooldown that keeps the button off and counts
// down in its label; the cooldown's end loads the next advert.
#include <memory>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/ads/full_screen_slot.h"
#include "services/ads/full_screen_ad.h"

namespace game {

class CloudAuthManager;

class RewardedAds : public engine::Behaviour {
 public:
  static constexpr int kReward = 1000;

  int Money = 0;
  engine::Ref<game::CloudAuthManager> CloudAuthManager;
  engine::Ref<engine::Button> adButton;
  engine::Ref<engine::Label> cooldownText;
  std::string rewardedAdKey = "LastAdTime";
  float cooldownDuration = 300;
  bool isCooldown = false;

  void onStart() override;
  void onFrame() override;
  void onDestroyed() override;

  void LoadRewardedAd();
  void ShowRewardedAd();
  void GiveReward();
  void CheckCooldown();
  void UpdateCooldownTimer();
  static std::string FormatTime(float timeInSeconds);
  void StartCooldown();
  void RegisterEventHandlers(services::RewardedAd& ad);

  const std::shared_ptr<services::RewardedAd>& rewardedAd() const { return _rewardedAd.ad(); }
  static void reflect(engine::ClassBuilder<RewardedAds>& c);

 private:
  // Seconds since the stored opening time; none when no usable time is stored. A text that does not parse,
  // or a time ahead of the clock, is reported once per cooldown check as a warning.
  std::optional<double> secondsSinceOpened();
  void setButtonInteractable(bool on);
  void storeOpeningTime();

  std::string _adUnitId = "citydrive-rewarded";
  FullScreenSlot<services::RewardedAd> _rewardedAd;
  engine::Event<>::ListenerId clickListener_ = 0;
};

}  // namespace game
