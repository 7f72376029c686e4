#pragma once
// The garage's vehicle catalogue in the menu scene: one showroom vehicle shown at a time, browsed forwards
// and backwards, bought with the stored balance and selected as the vehicle to drive. The browsed index is
// the field CarSelected; the stored selection is the key "CarSelected", which only SelectFunc and
// SelectCarButton change. Other garage components on the same object follow the browsed index every frame.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class CarSelector : public engine::Behaviour {
 public:
  // One catalogue entry; entry N carries the name of vehicle index N, which is also its ownership key.
  struct Cars {
    std::string name;
    engine::Ref<engine::SceneObject> carObj;
    int price = 0;
    bool Unlocked = false;
    float Torque = 0;
    float HorsePower = 0;
    float BrakeTorque = 0;
    static void reflect(engine::RecordBuilder<Cars>& r);
  };

  std::vector<Cars> car;
  engine::Ref<engine::Label> Locked;
  engine::Ref<engine::Label> CarName;
  engine::Ref<engine::Label> CarPrice;
  engine::Ref<engine::SceneObject> Buy;
  engine::Ref<engine::SceneObject> Select;
  engine::Ref<engine::SceneObject> NotMoney;
  engine::Ref<engine::Slider> CarTorqueUI;
  engine::Ref<engine::Slider> CarHpUI;
  engine::Ref<engine::Slider> CarBrakeUI;
  int CarSelected = 0;
  int TotalCar = 0;
  int Money = 0;
  engine::Ref<engine::Label> MoneyText;

  void onStart() override;
  void onFrame() override;

  // Browses to the stored selection and re-reads every entry's ownership key; the account calls it after a
  // cloud load.
  void Load();
  void Next();
  void Previous();
  void SelectCarButton(int CarNumber);
  void BuyFunc();
  void SelectFunc();
  void BackFunc();
  void genBut() {}

  // Whether index names an entry of this catalogue.
  bool inCatalogue(int index) const { return index >= 0 && index < static_cast<int>(car.size()); }
  // Logs the one warning line for an index that names no entry.
  void warnOutsideCatalogue(int index) const;

  static void reflect(engine::ClassBuilder<CarSelector>& c);

 private:
  // The stored "CarSelected", or 0 when it names no vehicle of the catalogue.
  int storedSelection() const;
  void showOnly(int index);
};

// For the garage screens that follow the vehicle on show: copies the catalogue's browsed index (when there is
// a catalogue) into `selected`, and answers true when it differs from `previous`, which then takes it too.
bool followBrowsedVehicle(const engine::Ref<CarSelector>& catalogue, int& selected, int& previous);

// What every catalogue screen shows of the entry on show: "Owned" with its select button, or "Locked" with
// its price and buy button, by the entry's stored ownership key (any other stored value changes nothing);
// and its stat bars, eased toward the entry's figures.
struct CatalogueEntryPanel {
  const engine::Ref<engine::Label>& locked;
  const engine::Ref<engine::Label>& price;
  const engine::Ref<engine::SceneObject>& buy;
  const engine::Ref<engine::SceneObject>& select;
};
void showOwnership(int owned, int price, const CatalogueEntryPanel& panel);
void easeStats(const CarSelector::Cars& shown, float deltaTime, const engine::Ref<engine::Slider>& torque,
               const engine::Ref<engine::Slider>& power, const engine::Ref<engine::Slider>& brakes);

}  // namespace game
