#pragma once
// The garage's repair panel: each vehicle has a stored condition from 0 to 100 (its name + "_Life"). When the
// catalogue shows a vehicle below 90, the panel replaces the main menu panel, shows the vehicle's damage and
// offers a repair at the price of its damage level; paying restores 100. Prices and the balance show as bare
// numbers. Sits on the catalogue's object and follows its browsed vehicle.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/garage/car_selector.h"

namespace game {

class CarRepairSystem : public engine::Behaviour {
 public:
  struct Cars {
    std::string CarName;
    float CarLife = 100;
    // Prices of damage levels 0, 1 and 2.
    std::vector<int> DamagePrice;
    engine::Ref<engine::SceneObject> Damage;
    static void reflect(engine::RecordBuilder<Cars>& r);
  };

  std::vector<Cars> Car;
  engine::Ref<CarSelector> CarSelectorScript;
  int CarSelected = 0;
  int PreviousCarSelected = 0;
  int Money = 0;
  int DamageLevel = 0;
  engine::Ref<engine::SceneObject> CarDamaged;
  engine::Ref<engine::SceneObject> MainMenu;
  engine::Ref<engine::Label> PlayerMoney;
  engine::Ref<engine::Label> RepairPrice;
  engine::Ref<engine::AudioSource> AuSource;
  std::shared_ptr<const engine::AudioClip> ButtonSound;
  std::shared_ptr<const engine::AudioClip> RepairSound;
  std::shared_ptr<const engine::AudioClip> NotMoneySound;

  void onStart() override;
  void onFrame() override;

  void Load();
  void Repair();
  void Back();

  // The damage level of a condition below 90, or -1 for a condition below 0, which keeps the last level.
  static int damageLevelOf(float life);

  static void reflect(engine::ClassBuilder<CarRepairSystem>& c);

 private:
  Cars* browsedEntry();
  std::string lifeKey(const Cars& e) const { return e.CarName + "_Life"; }
  void showPrice(const Cars& e);
};

}  // namespace game
