#pragma once
// How the garage's upgrade screens (body kit, performance stages) sell an item: the price comes off the
// stored balance, read at the moment of buying; without enough, the not-enough-money panel opens over the
// blurred screen with its sound. With enough, `record` writes what was bought, one flush keeps the balance
// and the item together (a process killed then keeps both or neither), and the screen offers to fit it.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/behaviour.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"
#include "game/sound.h"

namespace game {

struct UpgradeShop {
  const engine::Ref<engine::SceneObject>& buy;
  const engine::Ref<engine::SceneObject>& fit;
  const engine::Ref<engine::SceneObject>& notMoney;
  const engine::Ref<engine::Behaviour>& blur;
  const engine::Ref<engine::AudioSource>& audio;
  const std::shared_ptr<const engine::AudioClip>& buySound;
  const std::shared_ptr<const engine::AudioClip>& notMoneySound;
};

// The balance after the purchase, or nothing when it was refused.
template <class Record>
std::optional<int32_t> buyUpgrade(engine::Prefs& prefs, int price, const UpgradeShop& shop, Record record) {
  std::optional<int32_t> balance = chargeBalance(prefs, price);
  if (!balance) {
    switchObject(shop.notMoney, true);
    if (shop.blur) shop.blur->setEnabled(true);
    playClip(shop.audio, shop.notMoneySound);
    return std::nullopt;
  }
  record();
  prefs.flush();
  switchObject(shop.buy, false);
  switchObject(shop.fit, true);
  playClip(shop.audio, shop.buySound);
  return balance;
}

}  // namespace game
