/*
 * Colours a car's neon projector at random, once, at start. The material is created and handed to
 * the projector first, then filled in through NeonMat, which refers to the same material.
 */
#include "game/paint/random_neon_color.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/paint/paint_keys.h"

namespace game {

void RandomNeonColor::reflect(engine::ClassBuilder<RandomNeonColor>& c) {
  c.field("shader", &RandomNeonColor::shader)
      .field("texture", &RandomNeonColor::texture)
      .field("color", &RandomNeonColor::color);
}

void RandomNeonColor::onStart() {
  projector = component<engine::Projector>();
  if (!projector) {
    log().error("RandomNeonColor on '" + object().path() + "' has no projector.");
    return;
  }
  projector->material = world().assets().createMaterial(shader);
  NeonMat = projector->material;
  // Drawing starts only after the projector is found, so an object without one takes no numbers
  // from the world's shared generator.
  engine::Random& rng = world().random();
  color.r = rng.range(0.0f, 1.0f);
  color.g = rng.range(0.0f, 1.0f);
  color.b = rng.range(0.0f, 1.0f);
  color.a = 1;
  NeonMat->setColor(kPaintColor, color);
  NeonMat->setTexture("_ShadowTex", texture);
  NeonMat->setTexture("_FalloffTex", texture);
}

}  // namespace game
