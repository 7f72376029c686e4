/*
 * Turns a player's entry into a speed reading, then into a payment or a refusal, and shows the
 * outcome either way.
 */
#include "game/driving/speed_chaser.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/vehicle_controller.h"
#include "engine/world.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"

namespace game {

void SpeedChaser::onVolumeEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  auto* vehicle = other.object().componentInParent<engine::VehicleController>();
  // A player's collider without a vehicle controller reads as standing.
  float kmh = vehicle ? std::fabs(vehicle->forwardSpeedMps()) * 3.6f : 0.0f;
  // Reversing counts too, as the sign is dropped: 70 m/s is 252 km/h and pays, 69 m/s is 248.4 and
  // does not.
  const bool paid = kmh >= kMinimumKmh;
  if (paid) AddMoney();
  switchObject(FasterUI, true);
  // Both texts repeat kReward and kMinimumKmh as literals, so change them together.
  if (Text) Text->setText(paid ? "+1000" : "MINIMUM SPEED REQUIRED IS 250 KM/H");
}

void SpeedChaser::AddMoney() {
  addToBalance(prefs(), kReward);
  // Switching off is what limits the reward to one; a refused pass leaves the gate on for another
  // try.
  object().setActive(false);
}

void SpeedChaser::reflect(engine::ClassBuilder<SpeedChaser>& c) {
  c.field("FasterUI", &SpeedChaser::FasterUI)
      .field("Text", &SpeedChaser::Text)
      .method("AddMoney", &SpeedChaser::AddMoney);
}

}  // namespace game
