#pragma once
// The play-mode and level-select screen of the menu: free driving or a mission family, and for a mission
// family the level to play. Turning a mission mode on stores its flag and swaps the play-mode panel for that
// family's level buttons; only levels the player has reached can be chosen. The button states are set once,
// when the screen starts. The driving scene reads the flags and the chosen level when it starts.
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class CarSelect : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> TransportLevelsUI;
  engine::Ref<engine::SceneObject> ParkingLevelsUI;
  engine::Ref<engine::SceneObject> PlayModesUI;
  int CurrentParkingLevel = 0;
  int CurrentTransportLevel = 0;
  // The button at index i chooses level i + 1.
  std::vector<engine::Ref<engine::Button>> ParkinglevelButtons;
  std::vector<engine::Ref<engine::Button>> TransportlevelButtons;

  void onStart() override;

  void ParkingModeOn();
  void ParkingModeOff();
  void TransportModeOn();
  void TransportModeOff();
  void ChooseParkingLevel(int currentParkingLevel);
  void ChooseTransportLevel(int currentTransportLevel);
  void CompleteParkingLevel(int ParkinglevelNumber);
  void CompleteTransportLevel(int TransportlevelNumber);

  static void reflect(engine::ClassBuilder<CarSelect>& c);

 private:
  void showLevels(std::string_view modeKey, const engine::Ref<engine::SceneObject>& levels, bool on);
  void enableReached(const std::vector<engine::Ref<engine::Button>>& buttons, int reached,
                     std::string_view family);
  // False, with a warning, when `level` has no button in the family's list.
  bool offered(int level, const std::vector<engine::Ref<engine::Button>>& buttons,
               std::string_view family) const;
};

}  // namespace game
