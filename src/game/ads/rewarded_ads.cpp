/*
 * Takes a rewarded advert from button press to payment and on to a cooldown. A press shows the
 * held advert; the earned reward is paid on the main thread, while the opening event separately
 * stores the time and starts the cooldown. The countdown is worked out afresh from that stored
 * time on each frame, so it carries on after the menu is left and entered again. isCooldown is the
 * switch between these paths: onStart sets it from the stored time, an opening turns it on and the
 * end of the countdown turns it off.
 */
#include "game/ads/rewarded_ads.h"

#include <chrono>
#include <cmath>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/progress/balance.h"
#include "game/progress/cloud_auth_manager.h"
#include "services/ads/ad_service.h"

namespace game {

namespace {

constexpr FullScreenTexts kTexts{
    "Loading the rewarded ad.",
    "Rewarded ad loaded with response : ",
    "Rewarded ad failed to load an ad with error : ",
    "Rewarded ad paid {0} {1}.",
    "Rewarded ad recorded an impression.",
    "Rewarded ad was clicked.",
    "Rewarded ad failed to open full screen content with error : ",
};

// The payment is always the same, whatever amount the network reports. Kept apart from the component so that
// a reward earned while the menu was being left still reaches the store.
int32_t payReward(engine::World& world, const engine::Ref<CloudAuthManager>& account) {
  // The balance is changed before the account is looked at, so a missing CloudAuthManager costs
  // only the account save and the player keeps the 1000.
  int32_t balance = addToBalance(world.prefs(), RewardedAds::kReward);
  if (account)
    account->SaveAfterReward();
  else
    world.log().error("RewardedAds has no CloudAuthManager set: the reward is not saved to the account.");
  return balance;
}

}  // namespace

void RewardedAds::reflect(engine::ClassBuilder<RewardedAds>& c) {
  c.field("_adUnitId", &RewardedAds::_adUnitId)
      .field("Money", &RewardedAds::Money)
      .field("CloudAuthManager", &RewardedAds::CloudAuthManager)
      .field("adButton", &RewardedAds::adButton)
      .field("cooldownText", &RewardedAds::cooldownText)
      .field("rewardedAdKey", &RewardedAds::rewardedAdKey)
      .field("cooldownDuration", &RewardedAds::cooldownDuration)
      .field("isCooldown", &RewardedAds::isCooldown)
      .method("LoadRewardedAd", &RewardedAds::LoadRewardedAd)
      .method("ShowRewardedAd", &RewardedAds::ShowRewardedAd)
      .method("GiveReward", &RewardedAds::GiveReward);
}

void RewardedAds::onStart() {
  if (adButton) {
    // The listener tests a Ref instead of using a bare this, so a click that arrives after the
    // component is gone does nothing.
    engine::Ref<RewardedAds> self(this);
    clickListener_ = adButton->onClick.add([self] {
      if (self) self->ShowRewardedAd();
    });
  } else {
    log().error("RewardedAds on '" + object().path() + "' has no adButton set.");
  }
  if (!cooldownText) log().error("RewardedAds on '" + object().path() + "' has no cooldownText set.");
  // The load does not depend on the cooldown: an advert is requested even when CheckCooldown then
  // turns the button off.
  LoadRewardedAd();
  CheckCooldown();
}

void RewardedAds::onFrame() {
  // Money only mirrors the stored value, so anything assigned to it lasts until the next frame
  // reads the store again.
  Money = prefs().getInt("Money", 0);
  if (isCooldown) UpdateCooldownTimer();
}

void RewardedAds::onDestroyed() {
  if (adButton) adButton->onClick.remove(clickListener_);
  _rewardedAd.release();
}

void RewardedAds::LoadRewardedAd() {
  auto* ads = world().service<services::AdService>();
  if (!ads) {
    _rewardedAd.destroyHeld();
    log().warning("No advertising service: no rewarded ad is loaded.");
    return;
  }
  _rewardedAd.load(
      *this, kTexts,
      [ads, unit = _adUnitId](services::RewardedLoadCallback done) {
        ads->loadRewarded(unit, std::move(done));
      },
      // Without these handlers the opening time would never be stored and no cooldown would follow a show.
      [this](services::RewardedAd& ad) { RegisterEventHandlers(ad); });
}

void RewardedAds::ShowRewardedAd() {
  const auto& ad = _rewardedAd.ad();
  // A press with nothing to show is dropped without a log line and without starting a load.
  if (!ad || !ad->canShow()) return;
  engine::World& w = world();
  engine::Ref<RewardedAds> self(this);
  // The account is copied now because the component's field cannot be read once the component is
  // gone; payReward needs it in just that case. The world is captured by reference and has to
  // outlive the posted task.
  engine::Ref<game::CloudAuthManager> account = CloudAuthManager;
  ad->show([&w, self, account](const services::Reward& reward) {
    w.mainThread().post([&w, self, account, reward] {
      if (self)
        self->GiveReward();
      else
        payReward(w, account);
      w.log().info(engine::formatText("Rewarded ad rewarded the user. Type: {0}, amount: {1}.",
                                      {reward.type, engine::floatText(static_cast<float>(reward.amount))}));
    });
  });
}

void RewardedAds::GiveReward() {
  Money = payReward(world(), CloudAuthManager);
}

// Without a usable stored time this returns early and leaves isCooldown and the button as they
// were. With a duration of 300, 120 elapsed seconds keep the button off, while exactly 300 turn it
// on.
void RewardedAds::CheckCooldown() {
  auto elapsed = secondsSinceOpened();
  if (!elapsed) return;
  isCooldown = *elapsed < cooldownDuration;
  setButtonInteractable(!isCooldown);
}

void RewardedAds::UpdateCooldownTimer() {
  // A key erased or spoilt while cooling down ends the cooldown rather than keeping the button off.
  auto elapsed = secondsSinceOpened();
  float remaining = elapsed ? static_cast<float>(cooldownDuration - *elapsed) : 0.0f;
  if (remaining > 0) {
    if (cooldownText) {
      cooldownText->object().setActive(true);
      cooldownText->setText(FormatTime(remaining));
    }
    return;
  }
  // Clearing the flag stops onFrame from calling this again, so the load below runs once per
  // cooldown and not on every frame.
  isCooldown = false;
  setButtonInteractable(true);
  if (cooldownText) cooldownText->object().setActive(false);
  LoadRewardedAd();
}

// Both parts are rounded down: 299.4 seconds give 4 minutes and 59 seconds, shown as "04:59". The
// last fraction of a second therefore reads "00:00" while the cooldown is still on. Negative input
// counts as zero, and minutes are not carried into hours, so 3725 seconds give 62 minutes and 5
// seconds.
std::string RewardedAds::FormatTime(float timeInSeconds) {
  float t = timeInSeconds > 0 ? timeInSeconds : 0.0f;
  auto minutes = static_cast<int64_t>(std::floor(t / 60));
  auto seconds = static_cast<int64_t>(std::floor(std::fmod(t, 60.0f)));
  return engine::formatText("{0:D2}:{1:D2}", {minutes, seconds});
}

void RewardedAds::StartCooldown() {
  isCooldown = true;
  setButtonInteractable(false);
}

void RewardedAds::RegisterEventHandlers(services::RewardedAd& ad) {
  attachFullScreenHandlers(
      *this, ad.fullScreenAd(), kTexts,
      [this] {
        // The countdown reads only the stored time. If StartCooldown ran without it, the next
        // frame would find no time or an old one and could end the cooldown at once.
        storeOpeningTime();
        // The cooldown runs from this opening, in this visit of the menu as in the next ones.
        StartCooldown();
      },
      [this] { log().info("Rewarded ad full screen content closed."); });
}

std::optional<double> RewardedAds::secondsSinceOpened() {
  if (!prefs().hasKey(rewardedAdKey)) return std::nullopt;
  std::string stored = prefs().getString(rewardedAdKey);
  auto opened = engine::parseDateTime(stored);
  if (!opened) {
    log().warning("Stored " + rewardedAdKey + " '" + stored +
                  "' is not a date and time (yyyy-MM-dd HH:mm:ss): no cooldown.");
    return std::nullopt;
  }
  std::chrono::duration<double> elapsed = time().utcNow() - engine::utcTimePoint(*opened);
  // A negative value would stretch the cooldown: with a stored time one hour ahead and a duration
  // of 300, the button would stay off for 3900 seconds.
  if (elapsed.count() < 0) {
    log().warning("Stored " + rewardedAdKey + " '" + stored + "' is ahead of the clock: no cooldown.");
    return std::nullopt;
  }
  return elapsed.count();
}

void RewardedAds::setButtonInteractable(bool on) {
  if (adButton) adButton->interactable = on;
}

void RewardedAds::storeOpeningTime() {
  prefs().setString(rewardedAdKey, engine::dateTimeText(engine::utcDateTime(time().utcNow())));
  prefs().flush();
}

}  // namespace game
