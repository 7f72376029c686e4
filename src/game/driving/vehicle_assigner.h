#pragma once
// The free-roam spawn: places a copy of the stored vehicle's template ("CarSelected") under its own object
// and shows it on the dashboard. The parking levels take their vehicles from the same templates.
#include <memory>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/vehicle_changer.h"

namespace game {

class VehicleAssigner : public engine::Behaviour {
 public:
  // Kept for the scene files; the spawn does not touch the changer.
  engine::Ref<engine::VehicleChanger> VehicleChanger;
  engine::Ref<engine::DashboardController> DashController;
  engine::Ref<engine::VehicleController> currentActiveCar;
  // One template per vehicle index, in catalogue order.
  std::vector<std::shared_ptr<const engine::Template>> Cars;

  void onStart() override;
  // The template of a vehicle index, or nullptr (and an error line naming `user`) when there is none.
  const engine::Template* carTemplate(int index, const std::string& user) const;
  static void reflect(engine::ClassBuilder<VehicleAssigner>& c);
};

}  // namespace game
