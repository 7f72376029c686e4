#pragma once
// Random paint for a computer-driven car: a colour, emission, gloss, metal and livery. A controller draws
// them from the world's random generator as soon as it is created, so that its followers (false
// `Controller`), which copy them when they start, always find drawn values. Each paints a fresh material of
// its own shader in one slot of the renderer on its own object.
#include <memory>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

class RandomColor : public engine::Behaviour {
 public:
  static constexpr float kMinGloss = 0.4f;
  static constexpr float kEmissionScale = 1.5f;

  bool Controller = true;
  int MatIndex = 0;
  engine::Ref<engine::MeshRenderer> CarRender;
  // A follower's controller.
  engine::Ref<RandomColor> script;
  std::shared_ptr<engine::Material> CarMaterial;
  std::shared_ptr<const engine::Shader> shader;
  std::vector<std::shared_ptr<const engine::Texture>> LiveryTexture;
  engine::Color color{1, 1, 1, 1};
  float metal = 0;
  float gloss = 0;
  engine::Color EmitColor{0, 0, 0, 1};
  int LiveryIndex = 0;

  void onCreate() override;
  void onStart() override;

  static void reflect(engine::ClassBuilder<RandomColor>& c);

 private:
  void draw();
};

}  // namespace game
