#pragma once
// What the bike selector and the older car catalogue share: a fixed list of entries with a fixed table of
// ownership keys, browsed with buttons and the arrow keys, bought with the stored balance and selected into a
// stored key of their own. Each screen says which table, which key and which labels it has.
#include <span>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/garage/car_selector.h"

namespace game {

class CatalogueScreen : public engine::Behaviour {
 public:
  // The same record as the vehicle catalogue's entries.
  using Cars = CarSelector::Cars;

  std::vector<Cars> car;
  engine::Ref<engine::Label> Locked;
  engine::Ref<engine::Label> CarName;
  engine::Ref<engine::Label> CarName2;
  engine::Ref<engine::Label> CarPrice;
  engine::Ref<engine::SceneObject> Buy;
  engine::Ref<engine::SceneObject> Select;
  engine::Ref<engine::SceneObject> NotMoney;
  engine::Ref<engine::Slider> CarTorqueUI;
  engine::Ref<engine::Slider> CarHpUI;
  engine::Ref<engine::Slider> CarBrakeUI;
  int Money = 0;

  void onStart() override;
  void onFrame() override;

  void Load();
  void Next();
  void Previous();
  void BuyFunc();
  void SelectFunc();
  void BackFunc();
  void genBut() {}

 protected:
  template <class C>
  static void reflectCommon(engine::ClassBuilder<C>& c) {
    c.field("car", &CatalogueScreen::car)
        .field("Locked", &CatalogueScreen::Locked)
        .field("CarName", &CatalogueScreen::CarName)
        .field("CarName2", &CatalogueScreen::CarName2)
        .field("CarPrice", &CatalogueScreen::CarPrice)
        .field("Buy", &CatalogueScreen::Buy)
        .field("Select", &CatalogueScreen::Select)
        .field("NotMoney", &CatalogueScreen::NotMoney)
        .field("CarTorqueUI", &CatalogueScreen::CarTorqueUI)
        .field("CarHpUI", &CatalogueScreen::CarHpUI)
        .field("CarBrakeUI", &CatalogueScreen::CarBrakeUI)
        .field("Money", &CatalogueScreen::Money)
        .method("Load", &CatalogueScreen::Load)
        .method("Next", &CatalogueScreen::Next)
        .method("Previous", &CatalogueScreen::Previous)
        .method("BuyFunc", &CatalogueScreen::BuyFunc)
        .method("SelectFunc", &CatalogueScreen::SelectFunc)
        .method("BackFunc", &CatalogueScreen::BackFunc)
        .method("genBut", &CatalogueScreen::genBut);
  }

  // The screen's fixed ownership-key table, its browsed entry and entry count, the key its selection is
  // stored under, and its balance label (none on the bike screen).
  virtual std::span<const std::string_view> names() const = 0;
  virtual int& browsed() = 0;
  virtual int& total() = 0;
  virtual const char* selectionKey() const = 0;
  virtual engine::Label* balanceLabel() const { return nullptr; }

  bool inList(int index) const { return index >= 0 && index < static_cast<int>(car.size()); }
  // The stored selection, or 0 when it names no entry.
  int storedSelection() const;
  void showOnly(int index);
};

}  // namespace game
