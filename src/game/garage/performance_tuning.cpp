/*
 * Sells and fits upgrade stages in three categories for the browsed vehicle. CategorySelected
 * decides which stage list, price and browsed index the helpers work on, so the buying, fitting
 * and display code is shared. Load brings in the fitted stages, the bought flags and the fitted
 * stats when the vehicle changes; onFrame then refreshes the money, the price, the buttons and the
 * bars from that state. Buying marks a stage as owned, while fitting writes its stat into the
 * catalogue entry and the preferences. The upgrade list and the catalogue share one index, so both
 * must list the vehicles in the same order.
 */
#include "game/garage/performance_tuning.h"

#include <string_view>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/garage/upgrade_purchase.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"
#include "game/screen_text.h"
#include "game/sound.h"

namespace game {

namespace {

constexpr int kCategoryCount = 3;

// The keys of one category: bought stages by vehicle name, the fitted stage by vehicle index, the fitted
// stat by vehicle name.
struct CategoryKeys {
  std::string_view word;
  std::string_view unlocked;
  std::string_view levelSelected;
  std::string_view stats;
};
// The position in this table is the category number used throughout: 0 for engine, 1 for turbo and
// 2 for brake. The switches below and the arrays in Load rely on the same order.
constexpr std::array<CategoryKeys, kCategoryCount> kCategories = {{
    {"engine", "_EngineUnlocked_", "_EngineLevelSelected_", "_EngineStats"},
    {"turbo", "_TurboUnlocked_", "_TurboLevelSelected_", "_TurboStats"},
    {"brake", "_BrakeUnlocked_", "_BrakeLevelSelected_", "_BrakeStats"},
}};

// One key per stage: for a vehicle named "A", the engine stage with index 2 has
// "A_EngineUnlocked_2".
std::string unlockedKey(const std::string& name, int category, int stage) {
  return name + std::string(kCategories[static_cast<size_t>(category)].unlocked) + std::to_string(stage);
}

// Built from the vehicle's place in the list, for example "3_TurboLevelSelected_". Reordering the
// list would hand a stored stage to another vehicle.
std::string levelKey(int vehicle, int category) {
  return std::to_string(vehicle) + std::string(kCategories[static_cast<size_t>(category)].levelSelected);
}

std::string statsKey(const std::string& name, int category) {
  return name + std::string(kCategories[static_cast<size_t>(category)].stats);
}

template <class Stage>
void readBought(engine::Prefs& prefs, std::vector<Stage>& stages, const std::string& name, int category) {
  // Replaces whatever Bought held in the configured data: only a stored 1 counts as bought, and a
  // missing key means not bought.
  for (size_t i = 0; i < stages.size(); ++i)
    stages[i].Bought = prefs.getInt(unlockedKey(name, category, static_cast<int>(i)), 0) == 1;
}

void showPicture(const engine::Ref<engine::Image>& image,
                 const std::vector<std::shared_ptr<const engine::Sprite>>& pictures, int index) {
  // An index without a picture leaves the previous picture in place.
  if (image && index >= 0 && index < static_cast<int>(pictures.size()))
    image->sprite = pictures[static_cast<size_t>(index)];
}

void setBar(const engine::Ref<engine::Slider>& bar, float value) {
  if (bar) bar->setValue(value);
}

}  // namespace

void PerformanceTuning::Engine::reflect(engine::RecordBuilder<Engine>& r) {
  r.field("price", &Engine::price).field("HP", &Engine::HP).field("Bought", &Engine::Bought);
}

void PerformanceTuning::Turbo::reflect(engine::RecordBuilder<Turbo>& r) {
  r.field("price", &Turbo::price).field("NM", &Turbo::NM).field("Bought", &Turbo::Bought);
}

void PerformanceTuning::Brake::reflect(engine::RecordBuilder<Brake>& r) {
  r.field("price", &Brake::price).field("BNM", &Brake::BNM).field("Bought", &Brake::Bought);
}

void PerformanceTuning::Cars::reflect(engine::RecordBuilder<Cars>& r) {
  r.field("CarName", &Cars::CarName)
      .field("CarEngine", &Cars::CarEngine)
      .field("CarTurbo", &Cars::CarTurbo)
      .field("CarBrake", &Cars::CarBrake)
      .field("Torque", &Cars::Torque)
      .field("HorsePower", &Cars::HorsePower)
      .field("BrakeTorque", &Cars::BrakeTorque);
}

void PerformanceTuning::reflect(engine::ClassBuilder<PerformanceTuning>& c) {
  c.field("car", &PerformanceTuning::car)
      .field("LevelText", &PerformanceTuning::LevelText)
      .field("PerformancePrice", &PerformanceTuning::PerformancePrice)
      .field("Buy", &PerformanceTuning::Buy)
      .field("Fit", &PerformanceTuning::Fit)
      .field("NotMoney", &PerformanceTuning::NotMoney)
      .field("CarTorqueUI", &PerformanceTuning::CarTorqueUI)
      .field("CarHpUI", &PerformanceTuning::CarHpUI)
      .field("CarBrakeUI", &PerformanceTuning::CarBrakeUI)
      .field("CategorySelected", &PerformanceTuning::CategorySelected)
      .field("CategoryImage", &PerformanceTuning::CategoryImage)
      .field("CategoryImageUI", &PerformanceTuning::CategoryImageUI)
      .field("NextCategoryImageUI", &PerformanceTuning::NextCategoryImageUI)
      .field("PreviuosCategoryImageUI", &PerformanceTuning::PreviuosCategoryImageUI)
      .field("ButtonSound", &PerformanceTuning::ButtonSound)
      .field("BuySound", &PerformanceTuning::BuySound)
      .field("NotMoneySound", &PerformanceTuning::NotMoneySound)
      .field("FitSound", &PerformanceTuning::FitSound)
      .field("FSTP", &PerformanceTuning::FSTP)
      .field("EngineLevelSelected", &PerformanceTuning::EngineLevelSelected)
      .field("TurboLevelSelected", &PerformanceTuning::TurboLevelSelected)
      .field("BrakeLevelSelected", &PerformanceTuning::BrakeLevelSelected)
      .field("Money", &PerformanceTuning::Money)
      .field("MoneyText", &PerformanceTuning::MoneyText)
      .field("Blur", &PerformanceTuning::Blur)
      .method("Load", &PerformanceTuning::Load)
      .method("NextCategory", &PerformanceTuning::NextCategory)
      .method("PreviousCategory", &PerformanceTuning::PreviousCategory)
      .method("NextLevel", &PerformanceTuning::NextLevel)
      .method("PreviousLevel", &PerformanceTuning::PreviousLevel)
      .method("BuyPerformance", &PerformanceTuning::BuyPerformance)
      .method("FitPerformance", &PerformanceTuning::FitPerformance)
      .method("NotMoneyBack", &PerformanceTuning::NotMoneyBack);
}

void PerformanceTuning::onStart() {
  // The catalogue is looked up on this same object. Its current vehicle is taken over before Load,
  // which reads CarSelected.
  CarSelectorScript = component<CarSelector>();
  if (!CarSelectorScript)
    log().error("PerformanceTuning on '" + object().path() + "' has no CarSelector on its object.");
  else
    CarSelected = PreviousCarSelected = CarSelectorScript->CarSelected;
  AuSource = component<engine::AudioSource>();
  Load();
}

void PerformanceTuning::onFrame() {
  // Loading on a change only is what lets the arrows browse: Load sets the stage indices back to
  // the fitted stages.
  if (followBrowsedVehicle(CarSelectorScript, CarSelected, PreviousCarSelected)) Load();

  // Read again each frame, so a balance changed elsewhere shows up here without a notification.
  Money = prefs().getInt("Money", 0);
  setText(MoneyText, priceText(Money));

  Cars* e = upgrades();
  int stage = browsedStage();
  // A category without stages fails this test, and the price and both buttons then stay as they
  // were.
  if (e && stage >= 0 && stage < stageCount(*e)) {
    // Exactly one of Buy and Fit is offered: an owned stage can be fitted and shows no price, any
    // other shows its price and can be bought.
    if (stageBought(*e, stage)) {
      setText(PerformancePrice, "");
      switchObject(Fit, true);
      switchObject(Buy, false);
    } else {
      setText(PerformancePrice, priceText(stagePrice(*e, stage)));
      switchObject(Buy, true);
      switchObject(Fit, false);
    }
  }

  // The bars show the catalogue's stats, which change on fitting or loading; browsing to another
  // stage does not move them.
  if (CarSelector::Cars* c = catalogueEntry()) {
    setBar(CarTorqueUI, c->Torque);
    setBar(CarHpUI, c->HorsePower);
    setBar(CarBrakeUI, c->BrakeTorque);
  }
}

void PerformanceTuning::Load() {
  Cars* e = upgrades();
  if (!e) {
    log().warning("PerformanceTuning has no upgrade entry for vehicle " + std::to_string(CarSelected) +
                  "; its stages stay hidden.");
    return;
  }
  // Pointers let one loop fill the three separate fields, in the category order of kCategories.
  int* levels[kCategoryCount] = {&EngineLevelSelected, &TurboLevelSelected, &BrakeLevelSelected};
  const int counts[kCategoryCount] = {static_cast<int>(e->CarEngine.size()),
                                      static_cast<int>(e->CarTurbo.size()),
                                      static_cast<int>(e->CarBrake.size())};
  for (int category = 0; category < kCategoryCount; ++category) {
    int stored = prefs().getInt(levelKey(CarSelected, category), 0);
    // Index 0 passes even for an empty list, so a vehicle without stages in a category causes no
    // warning. With three stages, a stored 3 is refused and 0 is used instead; the stored number
    // itself is not rewritten.
    if (stored < 0 || (stored >= counts[category] && stored != 0)) {
      log().warning("The fitted " + std::string(kCategories[static_cast<size_t>(category)].word) + " stage " +
                    std::to_string(stored) + " of '" + e->CarName + "' is not in its list of " +
                    std::to_string(counts[category]) + "; stage 0 is shown.");
      stored = 0;
    }
    *levels[category] = stored;
  }
  readBought(prefs(), e->CarEngine, e->CarName, 0);
  readBought(prefs(), e->CarTurbo, e->CarName, 1);
  readBought(prefs(), e->CarBrake, e->CarName, 2);
  // Needs the stage indices set above, since the text is made from the browsed one.
  showLevel();

  if (CarSelector::Cars* c = catalogueEntry()) {
    // The entry's present value is the fallback, so a vehicle with nothing fitted keeps its
    // catalogue stats. Category 0 holds the horsepower, 1 the torque and 2 the brake torque, as in
    // FitPerformance.
    c->HorsePower = prefs().getFloat(statsKey(e->CarName, 0), c->HorsePower);
    c->Torque = prefs().getFloat(statsKey(e->CarName, 1), c->Torque);
    c->BrakeTorque = prefs().getFloat(statsKey(e->CarName, 2), c->BrakeTorque);
  }
}

void PerformanceTuning::NextCategory() {
  playClip(AuSource, ButtonSound);
  // Wraps from the last category, 2, to 0. Each category keeps its own browsed stage, so the level
  // text has to be renewed as well.
  CategorySelected = CategorySelected + 1 >= kCategoryCount ? 0 : CategorySelected + 1;
  showCategoryPictures();
  showLevel();
}

void PerformanceTuning::PreviousCategory() {
  playClip(AuSource, ButtonSound);
  CategorySelected = CategorySelected - 1 < 0 ? kCategoryCount - 1 : CategorySelected - 1;
  showCategoryPictures();
  showLevel();
}

void PerformanceTuning::NextLevel() {
  playClip(AuSource, ButtonSound);
  Cars* e = upgrades();
  // With no stages, the wrap in PreviousLevel would give -1, so both arrows stop here.
  if (!e || stageCount(*e) == 0) return;
  // A reference, so the assignment below changes the selected category's own field.
  int& stage = browsedStage();
  stage = stage + 1 >= stageCount(*e) ? 0 : stage + 1;
  showLevel();
}

void PerformanceTuning::PreviousLevel() {
  playClip(AuSource, ButtonSound);
  Cars* e = upgrades();
  if (!e || stageCount(*e) == 0) return;
  int& stage = browsedStage();
  // From stage 0 of a list of four this goes to 3.
  stage = stage - 1 < 0 ? stageCount(*e) - 1 : stage - 1;
  showLevel();
}

void PerformanceTuning::BuyPerformance() {
  Cars* e = upgrades();
  int stage = browsedStage();
  // The callback and the price lookup index the stage list without a check of their own, so the
  // range is settled here.
  if (!e || stage < 0 || stage >= stageCount(*e)) return;
  // The callback records the purchase twice: in the list, which onFrame reads for the buttons, and
  // in the preferences, which Load reads later. It captures local variables by reference, so it
  // must not be kept beyond this call.
  std::optional<int32_t> balance = buyUpgrade(
      prefs(), stagePrice(*e, stage), {Buy, Fit, NotMoney, Blur, AuSource, BuySound, NotMoneySound}, [&] {
        switch (CategorySelected) {
          case 0:
            e->CarEngine[static_cast<size_t>(stage)].Bought = true;
            break;
          case 1:
            e->CarTurbo[static_cast<size_t>(stage)].Bought = true;
            break;
          default:
            e->CarBrake[static_cast<size_t>(stage)].Bought = true;
            break;
        }
        prefs().setInt(unlockedKey(e->CarName, CategorySelected, stage), 1);
      });
  // An empty result leaves Money as it was.
  if (balance) Money = *balance;
}

void PerformanceTuning::FitPerformance() {
  playInTurn(AuSource, FitSound, FSTP);
  Cars* e = upgrades();
  CarSelector::Cars* c = catalogueEntry();
  int stage = browsedStage();
  // The sound above plays even when this check ends the call. Both entries are needed: one
  // supplies the base and the bonus, the other receives the result.
  if (!e || !c || stage < 0 || stage >= stageCount(*e)) return;
  auto s = static_cast<size_t>(stage);
  float value = 0;
  // Always the base plus the one fitted stage: bonuses of other bought stages never add up.
  switch (CategorySelected) {
    case 0:
      // With a base of 200, a stage worth 30 gives 230; fitting one worth 50 afterwards gives 250,
      // not 280. The base comes from the upgrade entry because the catalogue's figure may already
      // include a bonus.
      value = c->HorsePower = e->HorsePower + e->CarEngine[s].HP;
      break;
    case 1:
      value = c->Torque = e->Torque + e->CarTurbo[s].NM;
      break;
    default:
      value = c->BrakeTorque = e->BrakeTorque + e->CarBrake[s].BNM;
      break;
  }
  // The stage and its stat are stored together, since Load takes the level from one key and the
  // figure from the other.
  prefs().setInt(levelKey(CarSelected, CategorySelected), stage);
  prefs().setFloat(statsKey(e->CarName, CategorySelected), value);
}

void PerformanceTuning::NotMoneyBack() {
  playClip(AuSource, ButtonSound);
  if (Blur) Blur->setEnabled(false);
}

// Gives null when the index lies outside the upgrade list, so callers have to test the result
// before use.
PerformanceTuning::Cars* PerformanceTuning::upgrades() {
  if (CarSelected < 0 || CarSelected >= static_cast<int>(car.size())) return nullptr;
  return &car[static_cast<size_t>(CarSelected)];
}

CarSelector::Cars* PerformanceTuning::catalogueEntry() {
  if (!CarSelectorScript || !CarSelectorScript->inCatalogue(CarSelected)) return nullptr;
  return &CarSelectorScript->car[static_cast<size_t>(CarSelected)];
}

// The same field holds the fitted stage after Load and the browsed stage once an arrow is pressed.
// A stage that was browsed but not fitted is therefore forgotten at the next Load. Any category
// other than 0 or 1 counts as brake, here and in the helpers below.
int& PerformanceTuning::browsedStage() {
  switch (CategorySelected) {
    case 0:
      return EngineLevelSelected;
    case 1:
      return TurboLevelSelected;
    default:
      return BrakeLevelSelected;
  }
}

int PerformanceTuning::stageCount(const Cars& e) const {
  switch (CategorySelected) {
    case 0:
      return static_cast<int>(e.CarEngine.size());
    case 1:
      return static_cast<int>(e.CarTurbo.size());
    default:
      return static_cast<int>(e.CarBrake.size());
  }
}

// The stage must already be within stageCount; the list is indexed without a check. The same holds
// for stagePrice.
bool PerformanceTuning::stageBought(const Cars& e, int stage) const {
  auto s = static_cast<size_t>(stage);
  switch (CategorySelected) {
    case 0:
      return e.CarEngine[s].Bought;
    case 1:
      return e.CarTurbo[s].Bought;
    default:
      return e.CarBrake[s].Bought;
  }
}

int PerformanceTuning::stagePrice(const Cars& e, int stage) const {
  auto s = static_cast<size_t>(stage);
  switch (CategorySelected) {
    case 0:
      return e.CarEngine[s].price;
    case 1:
      return e.CarTurbo[s].price;
    default:
      return e.CarBrake[s].price;
  }
}

void PerformanceTuning::showCategoryPictures() {
  int count = static_cast<int>(CategoryImage.size());
  // The side pictures show where the category arrows lead: with category 0 and three pictures,
  // next shows 1 and previous shows 2.
  showPicture(CategoryImageUI, CategoryImage, CategorySelected);
  showPicture(NextCategoryImageUI, CategoryImage,
              CategorySelected + 1 > kCategoryCount - 1 ? 0 : CategorySelected + 1);
  showPicture(PreviuosCategoryImageUI, CategoryImage,
              CategorySelected - 1 < 0 ? count - 1 : CategorySelected - 1);
}

void PerformanceTuning::showLevel() {
  // Stages count from 0 in the code and from 1 on the screen, so stage 0 reads "Level 1".
  setText(LevelText, "Level " + std::to_string(browsedStage() + 1));
}

}  // namespace game
