#pragma once
// The testers' hidden cheat field: Left Control + backslash opens and closes it, Return checks the typed
// code. One code adds money, one erases every stored key, one shows or hides the menu canvas, and a fixed
// phrase only answers that the field works. It does nothing unless the game runs with its tester tools on.
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class CheatController : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> CheatUI;
  bool Enabled = false;
  std::string Cheat;
  engine::Ref<engine::InputField> CheatField;
  std::string CodeAddMoney = "GoldRushKing";
  int moneyToAdd = 5000;
  int PlayerMoney = 0;
  std::string CodeEraseMemory = "WipeAllSavedRecord";
  std::string CodeToggleCanvas = "ShowMePhotos";
  engine::Ref<engine::SceneObject> MenuCanvas;
  bool CanvasEnabled = false;

  void onFrame() override;
  void CheckCheat();

  static void reflect(engine::ClassBuilder<CheatController>& c);

 private:
  void answer(const std::string& text);
  void closeField();
};

}  // namespace game
