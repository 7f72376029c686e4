#pragma once
// Marks a choice button as selected while the value it stands for is the one in force, so that the player
// sees which map, mode, level or setting is chosen, a choice made on an earlier visit included. The button is
// the one on the mark's own object unless one is set. The buttons of one choice each carry a mark with the
// same source and their own value.
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace engine {

// The choice is a stored key: `value` is the text of what the button stands for, compared with the key read
// as `keyType` ("int", "float" or "string").
class StoredChoiceMark : public Behaviour {
 public:
  Ref<Button> button;
  std::string key;
  std::string keyType = "int";
  std::string value;
  // The button whose choice the game takes while the key is absent: it shows as chosen then.
  bool chosenWhenAbsent = false;

  void onStart() override;
  void onFrame() override;
  static void reflect(ClassBuilder<StoredChoiceMark>& c);

 private:
  bool stored() const;
  bool usable_ = false;
};

// The choice is the engine's quality level, which the menu's quality buttons set without storing it.
class QualityChoiceMark : public Behaviour {
 public:
  Ref<Button> button;
  int value = 0;

  void onFrame() override;
  static void reflect(ClassBuilder<QualityChoiceMark>& c);
};

}  // namespace engine
