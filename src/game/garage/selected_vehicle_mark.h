#pragma once
// Tells the player in the garage that the vehicle on show is the one they will drive: while the browsed
// vehicle is the stored selection, `badge` shows and the select button is marked as the choice, its text
// saying so. Browsing to another vehicle gives the button back its own text.
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/garage/car_selector.h"

namespace game {

class SelectedVehicleMark : public engine::Behaviour {
 public:
  engine::Ref<CarSelector> carSelector;
  engine::Ref<engine::SceneObject> badge;
  engine::Ref<engine::Button> selectButton;
  engine::Ref<engine::Label> selectText;
  std::string selectedText = "Selected";

  void onStart() override;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<SelectedVehicleMark>& c);

 private:
  std::string ownText_;
};

}  // namespace game
