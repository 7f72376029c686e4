#pragma once
// The garage's paint picker: the only writer of the stored paint. It follows the stored vehicle index, shows
// that vehicle's paint live on its body material every frame, and on ChooseColor takes the colour of the
// image on its own object as the vehicle's new paint, keeping the smoothness and metallic it loaded.
#include <memory>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class ColorSelectorScript : public engine::Behaviour {
 public:
  engine::Color Paint{1, 1, 1, 1};
  // The body material of each vehicle, in vehicle-index order.
  std::vector<std::shared_ptr<engine::Material>> Mat;
  float Smoothness = 0.1f;
  float Metallic = 0.7f;
  float R = 0, G = 0, B = 0;
  int CarSelected = 0;
  int PreviousCarSelected = 0;
  engine::Ref<engine::Image> ColorImage;

  void onStart() override;
  void onFrame() override;

  void ChooseColor();
  void LoadColor();

  static void reflect(engine::ClassBuilder<ColorSelectorScript>& c);

 private:
  engine::Material* selectedMaterial() const;
};

}  // namespace game
