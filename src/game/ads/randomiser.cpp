#include "game/ads/randomiser.h"

#include "engine/world.h"

namespace game {

void Randomiser::reflect(engine::ClassBuilder<Randomiser>& c) {
  c.field("Ads", &Randomiser::Ads).method("TryAction", &Randomiser::TryAction);
}

void Randomiser::TryAction() {
  if (world().random().below(5) == 0)
    DoSomething();
  else
    log().info("No action taken.");
}

void Randomiser::DoSomething() {
  if (!Ads) {
    log().error("Randomiser on '" + object().path() + "' has no Ads set.");
    return;
  }
  Ads->LoadInterstitialAd();
  Ads->ShowInterstitialAd();
}

}  // namespace game
