#pragma once
// The driving scene's painter: when the driven vehicle appears, it paints the body material among its
// renderers' slots with the stored colour of the stored vehicle index (alpha 1).
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

class BodyColorAssigner : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;
  std::string materialName;
  engine::Color paintColor{0, 0, 0, 0};
  float R = 0, G = 0, B = 0;

  void onStart() override { UploadColor(); }

  void UploadColor();

  static void reflect(engine::ClassBuilder<BodyColorAssigner>& c);
};

}  // namespace game
