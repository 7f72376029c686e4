#include "game/driving/curved_slider.h"

#include "game/object_switch.h"

namespace game {

namespace {

void fillGauge(engine::Image* image, float maxFill, float reading, float fullScale) {
  if (image) image->fillAmount = maxFill * engine::clamp01(reading / fullScale);
}

template <class G>
void reflectGauge(engine::ClassBuilder<G>& c) {
  c.field("fillImage", &G::fillImage).field("Dash", &G::Dash).field("maxFillAmount", &G::maxFillAmount);
}

}  // namespace

void CurvedSlider::onFrame() {
  if (Dash) fillGauge(fillImage.get(), maxFillAmount, Dash->digitalRpm(), kFullScaleRpm);
}

void CurvedSlider::reflect(engine::ClassBuilder<CurvedSlider>& c) {
  reflectGauge(c);
}

void CurvedSliderKMH::onFrame() {
  if (Dash) fillGauge(fillImage.get(), maxFillAmount, Dash->digitalSpeedKmh(), kFullScaleKmh);
}

void CurvedSliderKMH::reflect(engine::ClassBuilder<CurvedSliderKMH>& c) {
  reflectGauge(c);
}

void SpeedTail::onFrame() {
  if (!Dash) return;
  float s = Dash->digitalSpeedKmh();
  if (s >= kTailSpeedKmh) {
    switchObject(TailUp, true);
    switchObject(TailDown, false);
  }
  if (s <= kTailSpeedKmh) {
    switchObject(TailDown, true);
    switchObject(TailUp, false);
  }
}

void SpeedTail::reflect(engine::ClassBuilder<SpeedTail>& c) {
  c.field("Dash", &SpeedTail::Dash).field("TailUp", &SpeedTail::TailUp).field("TailDown", &SpeedTail::TailDown);
}

}  // namespace game
