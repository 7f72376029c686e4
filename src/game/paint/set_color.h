#pragma once
// Prepares a painted copy of a body material from the stored paint of the stored vehicle index. The copy goes
// to no renderer and the material itself is left as it is.
#include <memory>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class SetColor : public engine::Behaviour {
 public:
  engine::Color Paint{1, 1, 1, 1};
  std::shared_ptr<engine::Material> Mat;
  float Smoothness = 0.1f;
  float Metallic = 0.7f;
  float R = 0, G = 0, B = 0;
  int CarSelected = 0;

  void onStart() override;

  void ApplyColorAndProperties();
  // The last copy made, for whoever wants to look at it.
  const std::shared_ptr<engine::Material>& paintedCopy() const { return copy_; }

  static void reflect(engine::ClassBuilder<SetColor>& c);

 private:
  std::shared_ptr<engine::Material> copy_;
};

}  // namespace game
