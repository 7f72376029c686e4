#pragma once
// The older car catalogue: 25 entries in an order of its own, stored into the same "CarSelected" as the
// vehicle catalogue. Its entries 0, 4 and 13 are cars of this list only, which the rest of the game would
// read as other vehicles, so the shipped menu does not place it.
#include <array>

#include "game/garage/catalogue_screen.h"

namespace game {

inline constexpr std::array<std::string_view, 25> kOlderCatalogueNames = {
    "Golf", "Scirocco", "TTrs", "M3",      "Mustang", "S63",    "F82",     "Cherokee", "Panamera",
    "F90",  "F40",      "M4",   "C7",      "AMG-GT",  "RS6",    "G-Class", "RS7",      "Urus",
    "S600", "GT3RS",    "R8",   "Huracan", "SF90",    "Veyron", "Senna"};

class CarSelector2 : public CatalogueScreen {
 public:
  int CarSelected = 0;
  int TotalCar = 0;
  engine::Ref<engine::Label> MoneyText;

  static void reflect(engine::ClassBuilder<CarSelector2>& c);

 protected:
  std::span<const std::string_view> names() const override { return kOlderCatalogueNames; }
  int& browsed() override { return CarSelected; }
  int& total() override { return TotalCar; }
  const char* selectionKey() const override { return "CarSelected"; }
  engine::Label* balanceLabel() const override { return MoneyText.get(); }
};

}  // namespace game
