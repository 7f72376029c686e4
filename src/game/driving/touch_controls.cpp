#include "game/driving/touch_controls.h"

#include <algorithm>

#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

namespace {

engine::Button* heldButton(const engine::Ref<engine::Button>& set, const engine::Component& self) {
  return set ? set.get() : self.component<engine::Button>();
}

}  // namespace

// The axis is written only while pressed and once on letting go, so that the keys and a pad keep it the
// rest of the time.
void TouchAxisButton::onFrame() {
  engine::Button* b = heldButton(button, *this);
  bool held = b && b->held();
  if (held) world().input().setAxis(axis, value);
  if (!held && pressing_) world().input().setAxis(axis, 0);
  pressing_ = held;
}

// Hidden while pressed (the player chose another source), it lets go of the axis.
void TouchAxisButton::onDeactivate() {
  if (pressing_) world().input().setAxis(axis, 0);
  pressing_ = false;
}

void TouchAxisButton::reflect(engine::ClassBuilder<TouchAxisButton>& c) {
  c.field("button", &TouchAxisButton::button)
      .field("axis", &TouchAxisButton::axis)
      .field("value", &TouchAxisButton::value);
}

void TouchSteeringWheel::onStart() {
  if (knob) knobCentre_ = knob->rect.x;
}

void TouchSteeringWheel::show(float steering) {
  engine::Button* b = heldButton(button, *this);
  // Before the start the knob's resting place is not known yet.
  if (!knob || !b || !started()) return;
  knob->rect.x = knobCentre_ + steering * (b->rect.w - knob->rect.w) / 2;
}

void TouchSteeringWheel::onFrame() {
  engine::Button* b = heldButton(button, *this);
  bool held = b && b->held();
  if (held) {
    // Full lock at either edge, straight ahead in the middle.
    float steering = std::clamp(b->holdPoint().x * 2 - 1, -1.0f, 1.0f);
    world().input().setAxis("Steering", steering);
    show(steering);
  } else if (steering_) {
    world().input().setAxis("Steering", 0);
    show(0);
  }
  steering_ = held;
}

void TouchSteeringWheel::onDeactivate() {
  if (steering_) world().input().setAxis("Steering", 0);
  steering_ = false;
  show(0);
}

void TouchSteeringWheel::reflect(engine::ClassBuilder<TouchSteeringWheel>& c) {
  c.field("button", &TouchSteeringWheel::button).field("knob", &TouchSteeringWheel::knob);
}

}  // namespace game
