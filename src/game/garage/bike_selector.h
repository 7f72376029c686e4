#pragma once
// The bike screen of the garage: three bikes with ownership keys and a stored selection of their own
// ("BikeSelected"), apart from the vehicle index. It shows no balance label.
#include <array>

#include "game/garage/catalogue_screen.h"

namespace game {

inline constexpr std::array<std::string_view, 3> kBikeNames = {"Scooter", "DirtBike", "AdventureBike"};

class BikeSelector : public CatalogueScreen {
 public:
  int BikeSelected = 0;
  int TotalBikes = 0;

  void SelectBikeButton(int BikeNumber);

  static void reflect(engine::ClassBuilder<BikeSelector>& c);

 protected:
  std::span<const std::string_view> names() const override { return kBikeNames; }
  int& browsed() override { return BikeSelected; }
  int& total() override { return TotalBikes; }
  const char* selectionKey() const override { return "BikeSelected"; }
};

}  // namespace game
