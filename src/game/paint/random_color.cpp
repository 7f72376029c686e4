/*
 * Gives a car random paint in two phases. At creation a controller draws the values from the
 * world's generator; at start each object builds its own material, and a follower first copies the
 * controller's values. The draw has to precede the followers' start, since a copy taken earlier
 * would hold the field defaults.
 */
#include "game/paint/random_color.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/paint/paint_keys.h"

namespace game {

void RandomColor::reflect(engine::ClassBuilder<RandomColor>& c) {
  c.field("Controller", &RandomColor::Controller)
      .field("MatIndex", &RandomColor::MatIndex)
      .field("script", &RandomColor::script)
      .field("shader", &RandomColor::shader)
      .field("LiveryTexture", &RandomColor::LiveryTexture)
      .field("color", &RandomColor::color)
      .field("metal", &RandomColor::metal)
      .field("gloss", &RandomColor::gloss)
      .field("EmitColor", &RandomColor::EmitColor)
      .field("LiveryIndex", &RandomColor::LiveryIndex);
}

void RandomColor::onCreate() {
  if (Controller) draw();
}

void RandomColor::draw() {
  engine::Random& rng = world().random();
  // The order of the draws is part of the look: a seeded world gives every car the same paint again.
  color.r = rng.range(0.0f, 1.0f);
  color.g = rng.range(0.0f, 1.0f);
  color.b = rng.range(0.0f, 1.0f);
  color.a = 1;
  metal = rng.range(0.0f, 1.0f);
  // Gloss is drawn from 0.4 up, where the other ranges begin at 0.
  gloss = rng.range(kMinGloss, 1.0f);
  // The scale lets emission go above 1: a draw of 0.8 gives 1.2.
  EmitColor.r = rng.range(0.0f, 1.0f) * kEmissionScale;
  EmitColor.g = rng.range(0.0f, 1.0f) * kEmissionScale;
  EmitColor.b = rng.range(0.0f, 1.0f) * kEmissionScale;
  EmitColor.a = kEmissionScale;
  LiveryIndex = rng.below(static_cast<int>(LiveryTexture.size()));
}

void RandomColor::onStart() {
  CarRender = component<engine::MeshRenderer>();
  if (!CarRender || MatIndex < 0) {
    log().error("RandomColor on '" + object().path() + "' has no renderer with a material slot " +
                std::to_string(MatIndex) + ".");
    return;
  }
  // MatIndex is 0 or more here; without the check above, the cast would turn -1 into a huge slot
  // number.
  auto slot = static_cast<size_t>(MatIndex);
  CarRender->setMaterial(slot, world().assets().createMaterial(shader));
  CarMaterial = CarRender->material(slot);
  if (!Controller) {
    // The reference has to name a controller: another follower draws nothing and has its values
    // only after its own onStart.
    if (const RandomColor* from = script.get()) {
      color = from->color;
      metal = from->metal;
      gloss = from->gloss;
      EmitColor = from->EmitColor;
      LiveryIndex = from->LiveryIndex;
    } else {
      // The material is still painted below, with this object's own field values.
      log().error("RandomColor on '" + object().path() + "' follows no controller.");
    }
  }
  CarMaterial->setColor(kPaintColor, color);
  CarMaterial->setColor("_EmissionColor", EmitColor);
  CarMaterial->setFloat("_Glossiness", gloss);
  CarMaterial->setFloat(kPaintMetallic, metal);
  // A follower's own list may be shorter than its controller's: its texture then stays as it is.
  if (LiveryIndex >= 0 && static_cast<size_t>(LiveryIndex) < LiveryTexture.size())
    CarMaterial->setTexture("_MainTex", LiveryTexture[static_cast<size_t>(LiveryIndex)]);
}

}  // namespace game
