#pragma once
// The on-screen driving controls of a touch screen (a mouse stands in for the finger): buttons that hold an
// input axis at a value while pressed (the pedals, the left and right steering buttons) and a steering wheel
// that steers by how far across it the finger holds. They feed the "Throttle", "Brake" and "Steering" axes
// the vehicle reads; the settings panel shows the ones the chosen input source uses.
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class TouchAxisButton : public engine::Behaviour {
 public:
  // The button held; the one on this object when empty.
  engine::Ref<engine::Button> button;
  std::string axis = "Throttle";
  float value = 1;

  void onFrame() override;
  void onDeactivate() override;
  static void reflect(engine::ClassBuilder<TouchAxisButton>& c);

 private:
  bool pressing_ = false;
};

class TouchSteeringWheel : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> button;
  // Moved across the wheel to show the steering; optional.
  engine::Ref<engine::UiElement> knob;

  void onStart() override;
  void onFrame() override;
  void onDeactivate() override;
  static void reflect(engine::ClassBuilder<TouchSteeringWheel>& c);

 private:
  void show(float steering);
  bool steering_ = false;
  float knobCentre_ = 0;
};

}  // namespace game
