#pragma once
// The kit paint editor: five sliders mix the body colour, gloss and metal of the stored vehicle, shown live
// on its body material every frame. It keeps its own values under keys built from the material's text (so two
// vehicles sharing a material share them) and never touches the stored paint of the picker.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "game/garage/car_selector.h"

namespace game {

class ChangeColor : public engine::Behaviour {
 public:
  engine::Color Paint{0.1f, 0.1f, 0.1f, 1};
  std::vector<std::shared_ptr<engine::Material>> Mat;
  float R = 0.1f, G = 0.1f, B = 0.1f;
  float Smoothness = 0.1f;
  float Metallic = 0.7f;
  // The garage catalogue; found on the editor's own object when the scene names none.
  engine::Ref<CarSelector> CarSelectorScript;
  std::string Car;
  int PreviousCarSelected = 0;
  int CarSelected = 0;

  void onStart() override;
  void onFrame() override;

  void SetR(float red) { R = red; }
  void SetG(float green) { G = green; }
  void SetB(float blue) { B = blue; }
  void SetGloss(float smooth) { Smoothness = smooth; }
  void SetMetal(float metall) { Metallic = metall; }
  void ConfirmColor();
  void LoadColor();

  // The key of one stored value of a material: its text followed by the suffix.
  static std::string keyOf(const engine::Material& m, std::string_view suffix);

  static void reflect(engine::ClassBuilder<ChangeColor>& c);

 private:
  engine::Material* selectedMaterial() const;
  void showOn(engine::Material& m) const;
};

}  // namespace game
