/*
 * Each frame both components follow Canvas to the car it shows and pass one reading of that car to
 * a UI component fetched with component. With no canvas or no car the lamp and the bar stay as
 * they were last set.
 */
#include "game/driving/dashboard_indicators.h"

#include "engine/reflection.h"

namespace game {

void RPMindicator::onFrame() {
  engine::OldCarController* car = Canvas ? Canvas->vehicle() : nullptr;
  auto* image = component<engine::Image>();
  if (car && image) image->setEnabled(car->engineRpm() >= minRPM);
}

void RPMindicator::reflect(engine::ClassBuilder<RPMindicator>& c) {
  c.field("minRPM", &RPMindicator::minRPM).field("Canvas", &RPMindicator::Canvas);
}

void NOSslider::onFrame() {
  engine::OldCarController* car = Canvas ? Canvas->vehicle() : nullptr;
  if (!car) return;
  NOSremaining = car->nitrousRemaining();
  if (auto* slider = component<engine::Slider>()) slider->setValue(NOSremaining);
}

void NOSslider::reflect(engine::ClassBuilder<NOSslider>& c) {
  c.field("Canvas", &NOSslider::Canvas).field("NOSremaining", &NOSslider::NOSremaining);
}

}  // namespace game
