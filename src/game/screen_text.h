#pragma once
// Small writers the garage screens share. A screen's scene may leave out a label it does not show, so an
// empty reference is skipped.
#include <string>
#include <utility>

#include "engine/ui.h"

namespace game {

inline void setText(const engine::Ref<engine::Label>& label, std::string text) {
  if (label) label->setText(std::move(text));
}

// "2500 $": how every screen writes a price or the balance.
inline std::string priceText(int amount) {
  return std::to_string(amount) + " $";
}

}  // namespace game
