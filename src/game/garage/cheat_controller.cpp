/*
 * Toggles a hidden text field with a key combination and compares its text with the configured
 * codes when Return is pressed. Each frame first applies the open or closed state, then copies the
 * field's text into Cheat, and then checks it, so CheckCheat works on that copy.
 */
#include "game/garage/cheat_controller.h"

#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"

namespace game {

void CheatController::reflect(engine::ClassBuilder<CheatController>& c) {
  c.field("CheatUI", &CheatController::CheatUI)
      .field("Enabled", &CheatController::Enabled)
      .field("CheatField", &CheatController::CheatField)
      .field("CodeAddMoney", &CheatController::CodeAddMoney)
      .field("moneyToAdd", &CheatController::moneyToAdd)
      .field("CodeEraseMemory", &CheatController::CodeEraseMemory)
      .field("CodeToggleCanvas", &CheatController::CodeToggleCanvas)
      .field("MenuCanvas", &CheatController::MenuCanvas)
      .field("CanvasEnabled", &CheatController::CanvasEnabled)
      .method("CheckCheat", &CheatController::CheckCheat);
}

void CheatController::onFrame() {
  // Without tester tools the field is hidden again every frame and no key is read.
  if (!world().testerTools()) {
    switchObject(CheatUI, false);
    return;
  }
  const engine::Input& input = world().input();
  bool combination = input.key(engine::Key::LeftControl) && input.keyDown(engine::Key::Backslash);
  if (combination) Enabled = !Enabled;
  if (Enabled) {
    switchObject(CheatUI, true);
  } else {
    switchObject(CheatUI, false);
    // Clearing the field while it is closed means it opens empty.
    if (CheatField) CheatField->setText("");
  }
  Cheat = CheatField ? CheatField->text : std::string();
  if (input.keyDown(engine::Key::Return)) CheckCheat();
  // The key combination also brings back a menu canvas that is marked as hidden.
  if (!CanvasEnabled && combination) {
    switchObject(MenuCanvas, true);
    CanvasEnabled = true;
  }
}

void CheatController::CheckCheat() {
  // Repeated here because CheckCheat is also registered as a method and can be reached without
  // onFrame.
  if (!world().testerTools()) return;
  if (Cheat == "GoodGuess :))") {
    answer("Ok, This Works.");
  } else if (Cheat == CodeAddMoney) {
    // Holds the balance from before the addition.
    PlayerMoney = prefs().getInt("Money", 0);
    addToBalance(prefs(), moneyToAdd);
    closeField();
  } else if (Cheat == CodeEraseMemory) {
    prefs().deleteAll();
    closeField();
  } else if (Cheat == CodeToggleCanvas) {
    CanvasEnabled = !CanvasEnabled;
    switchObject(MenuCanvas, CanvasEnabled);
  } else {
    answer("Not Lucky :(");
  }
}

void CheatController::answer(const std::string& text) {
  if (CheatField) CheatField->setText(text);
}

void CheatController::closeField() {
  // The field's object itself is hidden by the next onFrame, which acts on this flag.
  Enabled = false;
  if (CheatField) CheatField->setText("");
}

}  // namespace game
