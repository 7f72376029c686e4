#pragma once
// The garage's body-kit screen. For the vehicle the catalogue shows, the player steps through the seven part
// categories, previews parts on the showroom car, buys them with the stored balance and fits a bought one.
// Ownership is stored per vehicle name and part, the fitted part per vehicle index and category; a preview
// that is not fitted lasts until the next Load (Back, or another vehicle in the catalogue). Sits on the
// catalogue's object.
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/garage/car_selector.h"
#include "game/tuning/body_kit.h"

namespace game {

class TuningController : public engine::Behaviour {
 public:
  using TuningCars = Kit<true>;
  using FrontBumperParts = KitPart<0, true>;
  using RearBumperParts = KitPart<1, true>;
  using SideSkirtParts = KitPart<2, true>;
  using HoodsParts = KitPart<3, true>;
  using RoofsParts = KitPart<4, true>;
  using SpoilersParts = KitPart<5, true>;
  using WheelsParts = KitWheelSet<true>;

  std::vector<TuningCars> TuningCar;
  engine::Ref<CarSelector> CarSelectorScript;
  int TuningCarSelected = 0;
  int PreviousTuningCarSelected = 0;
  int CategorySelected = 0;
  std::vector<std::shared_ptr<const engine::Sprite>> CategoryImage;
  engine::Ref<engine::Image> CategoryImageUI;
  int FrontBumperSelected = 0;
  int RearBumperSelected = 0;
  int SideSkirtSelected = 0;
  int HoodSelected = 0;
  int RoofSelected = 0;
  int SpoilerSelected = 0;
  int WheelSelected = 0;
  // The balance as last read; "Money" absent reads 0, as on every other screen.
  int Money = 0;
  engine::Ref<engine::Label> MoneyText;
  engine::Ref<engine::Label> Locked;
  engine::Ref<engine::Label> PartPrice;
  engine::Ref<engine::SceneObject> Buy;
  engine::Ref<engine::SceneObject> Fit;
  engine::Ref<engine::SceneObject> NotMoney;
  engine::Ref<engine::AudioSource> AuSource;
  std::shared_ptr<const engine::AudioClip> ButtonSound;
  std::shared_ptr<const engine::AudioClip> BuySound;
  std::shared_ptr<const engine::AudioClip> NotMoneySound;
  std::vector<std::shared_ptr<const engine::AudioClip>> FitSound;
  int FSTP = 0;
  engine::Ref<engine::Behaviour> Blur;

  void onStart() override;
  void onFrame() override;

  void NextTuningCategory();
  void PreviousTuningCategory();
  void NextTuningPart();
  void PreviousTuningPart();
  void BuyPart();
  void SelectTuningPart();
  void Back();
  void NotMoneyBack();

  // Reads the current vehicle's ownership flags and fitted parts, then shows them.
  void Load();
  void ShowParts();

  static void reflect(engine::ClassBuilder<TuningController>& c);

 private:
  TuningCars* current();
  KitSelection selection();
  // How many categories browsing steps through: one per category picture, all seven when the scene has none.
  int categoryCount() const;
  // The price and owned flag of the previewed part of the current category; false when there is none.
  bool previewed(int& price, bool& owned);
  void stepPart(int by);
};

}  // namespace game
