#pragma once
// Small writers the garage screens share. A screen's scene may leave out a label or a bar it does not show,
// so an empty reference is skipped.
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

// Moves a stat bar a share `step` of the way toward its target each frame.
inline void ease(const engine::Ref<engine::Slider>& bar, float target, float step) {
  if (!bar) return;
  float value = bar->value();
  bar->setValue(value + (target - value) * step);
}

}  // namespace game
