#include "game/driving/headlights_anim.h"

#include "engine/reflection.h"

namespace game {

// With either reference unset nothing is played; otherwise play is called on every frame, also
// while the lights stay unchanged.
void HeadlightsAnim::onFrame() {
  if (Car && animator) animator->play(Car->lowBeamOn() ? "OpenLights" : "CloseLights");
}

void HeadlightsAnim::reflect(engine::ClassBuilder<HeadlightsAnim>& c) {
  c.field("Car", &HeadlightsAnim::Car).field("animator", &HeadlightsAnim::animator);
}

}  // namespace game
