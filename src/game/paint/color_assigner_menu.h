#pragma once
// The showroom painter: 3 s after the menu starts (and on SetColorFunc) it paints the body material of the
// vehicle shown in the showroom with the stored colour of the stored vehicle index. It works on materials, so
// every object that uses the body material shows the paint.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class ColorAssignerMenu : public engine::Behaviour {
 public:
  static constexpr float kStartDelay = 3.0f;

  std::vector<std::shared_ptr<engine::Material>> foundMaterials;
  std::string materialName;
  engine::Color paintColor{0, 0, 0, 0};
  float R = 0, G = 0, B = 0;
  // Its first child whose own flag is on is the vehicle shown.
  engine::Ref<engine::SceneObject> CarsContainer;

  void onStart() override;
  void onFrame() override;

  void SetColorFunc();

  static void reflect(engine::ClassBuilder<ColorAssignerMenu>& c);

 private:
  engine::Routine paintAfterDelay();
  engine::SceneObject* shownVehicle();
};

}  // namespace game
