#pragma once
// A random colour for a car's neon glow: when it starts, it gives the projector on its own object a fresh
// material of its shader, coloured from the world's random generator and projecting one texture as both its
// shadow and falloff picture.
#include <memory>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

class RandomNeonColor : public engine::Behaviour {
 public:
  engine::Ref<engine::Projector> projector;
  std::shared_ptr<const engine::Shader> shader;
  std::shared_ptr<const engine::Texture> texture;
  std::shared_ptr<engine::Material> NeonMat;
  engine::Color color{1, 1, 1, 1};

  void onStart() override;

  static void reflect(engine::ClassBuilder<RandomNeonColor>& c);
};

}  // namespace game
