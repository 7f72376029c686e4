/*
 * Turns dashboard readings into an image fill or a choice between two objects, once per frame.
 * Both gauges scale a reading to 0 to 1 and multiply by their arc; the calculations are static and
 * need no object. A missing dashboard or image leaves the display unchanged.
 */
#include "game/driving/curved_slider.h"

#include "engine/reflection.h"
#include "game/object_switch.h"

namespace game {

namespace {

// The two gauges are unrelated types with fields of the same names, so a template registers them
// for both.
template <class G>
void reflectGauge(engine::ClassBuilder<G>& c) {
  c.field("fillImage", &G::fillImage).field("Dash", &G::Dash).field("maxFillAmount", &G::maxFillAmount);
}

}  // namespace

float CurvedSlider::fillFor(float rpm, float maxFill) {
  return maxFill * engine::clamp01(rpm / kFullScaleRpm);
}

void CurvedSlider::onFrame() {
  if (Dash && fillImage) fillImage->fillAmount = fillFor(Dash->digitalRpm(), maxFillAmount);
}

void CurvedSlider::reflect(engine::ClassBuilder<CurvedSlider>& c) {
  reflectGauge(c);
}

float CurvedSliderKMH::fillFor(float kmh, float maxFill) {
  return maxFill * engine::clamp01(kmh / kFullScaleKmh);
}

void CurvedSliderKMH::onFrame() {
  if (Dash && fillImage) fillImage->fillAmount = fillFor(Dash->digitalSpeedKmh(), maxFillAmount);
}

void CurvedSliderKMH::reflect(engine::ClassBuilder<CurvedSliderKMH>& c) {
  reflectGauge(c);
}

void SpeedTail::show(float kmh, const engine::Ref<engine::SceneObject>& up,
                     const engine::Ref<engine::SceneObject>& down) {
  // At exactly 100 both conditions hold, and the second block runs last, so the lower tail is the
  // one shown.
  if (kmh >= kTailSpeedKmh) {
    switchObject(up, true);
    switchObject(down, false);
  }
  if (kmh <= kTailSpeedKmh) {
    switchObject(down, true);
    switchObject(up, false);
  }
}

void SpeedTail::onFrame() {
  if (Dash) show(Dash->digitalSpeedKmh(), TailUp, TailDown);
}

void SpeedTail::reflect(engine::ClassBuilder<SpeedTail>& c) {
  c.field("Dash", &SpeedTail::Dash)
      .field("TailUp", &SpeedTail::TailUp)
      .field("TailDown", &SpeedTail::TailDown);
}

}  // namespace game
