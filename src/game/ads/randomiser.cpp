#include "game/ads/randomiser.h"

#include "engine/reflection.h"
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
  // A load first would throw away the advert held now and the new one arrives later: show what is held, then
  // load the next, as the timed trigger does.
  Ads->ShowInterstitialAd();
  Ads->LoadInterstitialAd();
}

}  // namespace game
