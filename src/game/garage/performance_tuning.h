#pragma once
// The garage's upgrade screen: engine, turbo and brake stages for the vehicle the catalogue shows. Each
// vehicle has its own stage lists with a price and a bonus per stage; a bought stage stays bought for that
// vehicle (keyed by its name), and one stage per category is fitted (keyed by its index). Fitting sets the
// stat to the vehicle's base value plus the fitted stage's bonus, stores it and writes it into the
// catalogue entry, so the catalogue's bars show the upgraded vehicle. Sits on the catalogue's object.
#include <array>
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

class PerformanceTuning : public engine::Behaviour {
 public:
  struct Engine {
    int price = 0;
    float HP = 0;
    bool Bought = false;
    static void reflect(engine::RecordBuilder<Engine>& r);
  };
  struct Turbo {
    int price = 0;
    float NM = 0;
    bool Bought = false;
    static void reflect(engine::RecordBuilder<Turbo>& r);
  };
  struct Brake {
    int price = 0;
    float BNM = 0;
    bool Bought = false;
    static void reflect(engine::RecordBuilder<Brake>& r);
  };
  // One vehicle's stage lists and base stats, in vehicle-index order.
  struct Cars {
    std::string CarName;
    std::vector<Engine> CarEngine;
    std::vector<Turbo> CarTurbo;
    std::vector<Brake> CarBrake;
    float Torque = 0;
    float HorsePower = 0;
    float BrakeTorque = 0;
    static void reflect(engine::RecordBuilder<Cars>& r);
  };

  std::vector<Cars> car;
  engine::Ref<engine::Label> LevelText;
  engine::Ref<engine::Label> PerformancePrice;
  engine::Ref<engine::SceneObject> Buy;
  engine::Ref<engine::SceneObject> Fit;
  engine::Ref<engine::SceneObject> NotMoney;
  engine::Ref<engine::Slider> CarTorqueUI;
  engine::Ref<engine::Slider> CarHpUI;
  engine::Ref<engine::Slider> CarBrakeUI;
  // 0 engine, 1 turbo, 2 brake.
  int CategorySelected = 0;
  std::vector<std::shared_ptr<const engine::Sprite>> CategoryImage;
  engine::Ref<engine::Image> CategoryImageUI;
  engine::Ref<engine::Image> NextCategoryImageUI;
  engine::Ref<engine::Image> PreviuosCategoryImageUI;
  engine::Ref<engine::AudioSource> AuSource;
  std::shared_ptr<const engine::AudioClip> ButtonSound;
  std::shared_ptr<const engine::AudioClip> BuySound;
  std::shared_ptr<const engine::AudioClip> NotMoneySound;
  std::vector<std::shared_ptr<const engine::AudioClip>> FitSound;
  int FSTP = 0;
  engine::Ref<CarSelector> CarSelectorScript;
  int CarSelected = 0;
  int PreviousCarSelected = 0;
  int EngineLevelSelected = 0;
  int TurboLevelSelected = 0;
  int BrakeLevelSelected = 0;
  int Money = 0;
  engine::Ref<engine::Label> MoneyText;
  engine::Ref<engine::Behaviour> Blur;

  void onStart() override;
  void onFrame() override;

  void Load();
  void NextCategory();
  void PreviousCategory();
  void NextLevel();
  void PreviousLevel();
  void BuyPerformance();
  void FitPerformance();
  void NotMoneyBack();

  static void reflect(engine::ClassBuilder<PerformanceTuning>& c);

 private:
  // The browsed vehicle's upgrade entry and catalogue entry, or nullptr when either table lacks it.
  Cars* upgrades();
  CarSelector::Cars* catalogueEntry();
  int& browsedStage();
  int stageCount(const Cars& e) const;
  bool stageBought(const Cars& e, int stage) const;
  int stagePrice(const Cars& e, int stage) const;
  void showCategoryPictures();
  void showLevel();
};

}  // namespace game
