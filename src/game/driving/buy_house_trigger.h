#pragma once
// A house for sale: driving into its volume shows the house's offer panel, and the panel's buy button pays
// the house's fixed price from the balance and marks it as bought, or shows that the balance is too small.
// A house already bought is not charged again.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class BuyHouseTrigger : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> BuyHouseOne;
  engine::Ref<engine::SceneObject> BuyHouseTwo;
  engine::Ref<engine::SceneObject> BuyHouseThree;
  engine::Ref<engine::SceneObject> HouseBoughtPanel;
  engine::Ref<engine::SceneObject> NotEnoughMoneyPanel;
  // 1, 2 or 3; any other value offers nothing.
  float HouseNumber = 0;
  // The price of the house offered here, set when the player enters.
  int Price = 0;
  // The balance as last read ("Money" absent reads 0).
  int Money = 0;

  // The price and ownership key of house 1 to 3; 0 and nullptr for any other number.
  static int housePrice(int house);
  static const char* houseKey(int house);

  void onVolumeEnter(engine::Collider& other) override;
  void BuyHouse1() { buy(1); }
  void BuyHouse2() { buy(2); }
  void BuyHouse3() { buy(3); }
  static void reflect(engine::ClassBuilder<BuyHouseTrigger>& c);

 private:
  void buy(int house);
  engine::Ref<engine::SceneObject>& offerPanel(int house);
};

}  // namespace game
