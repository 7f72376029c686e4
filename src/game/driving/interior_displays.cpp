/*
 * Each display reads its vehicle every frame and does nothing while the vehicle or its label or
 * renderer is unset; the two text displays format through static functions that need no scene.
 */
#include "game/driving/interior_displays.h"

#include <cmath>
#include <string>

#include "engine/reflection.h"
#include "engine/render.h"

namespace game {

std::string InteriorGEAR::gearText(bool neutral, int gear) {
  if (neutral) return "N";
  // Gears count from 0, so 0 shows as 1 and 7 as 8; -1 and 8 fall through to the empty text.
  if (gear >= 0 && gear <= 7) return std::to_string(gear + 1);
  return "";
}

void InteriorGEAR::onFrame() {
  if (!vehicle || !GearText) return;
  std::string text = gearText(vehicle->neutral(), vehicle->currentGear());
  if (!text.empty()) GearText->setText(std::move(text));
}

void InteriorGEAR::reflect(engine::ClassBuilder<InteriorGEAR>& c) {
  c.field("vehicle", &InteriorGEAR::vehicle).field("GearText", &InteriorGEAR::GearText);
}

std::string InteriorKMH::speedText(float kmh) {
  // A speed no car reaches (or not a number) would not fit a whole number; it shows as the nearest that does.
  double whole = std::isnan(kmh) ? 0.0 : std::trunc(static_cast<double>(kmh));
  // The limits come before the cast, since converting a double that long long cannot hold is
  // undefined; infinity ends at 2147483647. The cast also drops the sign of a negative zero left
  // by trunc.
  whole = std::fmin(std::fmax(whole, -2147483648.0), 2147483647.0);
  return std::to_string(static_cast<long long>(whole));
}

void InteriorKMH::onFrame() {
  if (vehicle && KMHtext) KMHtext->setText(speedText(vehicle->speedKmh()));
}

void InteriorKMH::reflect(engine::ClassBuilder<InteriorKMH>& c) {
  c.field("vehicle", &InteriorKMH::vehicle)
      .field("KMHtext", &InteriorKMH::KMHtext)
      .field("kmh", &InteriorKMH::kmh);
}

void InteriorRPM::onFrame() {
  auto* renderer = component<engine::MeshRenderer>();
  if (car && renderer) renderer->setEnabled(car->engineRpm() >= minRPM);
}

void InteriorRPM::reflect(engine::ClassBuilder<InteriorRPM>& c) {
  c.field("car", &InteriorRPM::car).field("minRPM", &InteriorRPM::minRPM);
}

}  // namespace game
