/*
 * Fills a class registry with the engine's component types, each under a string equal to its C++
 * name.
 */
#include "engine/engine_classes.h"

#include "engine/active_switch.h"
#include "engine/choice_mark.h"
#include "engine/mobile_input.h"
#include "engine/nav_agent.h"
#include "engine/old_ai_car.h"
#include "engine/old_car_controller.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/screen_effects.h"
#include "engine/traffic_car.h"
#include "engine/ui.h"
#include "engine/vehicle_changer.h"
#include "engine/vehicle_controller.h"

namespace engine {

// The compiler checks the type but not the string: a misspelled type stops the build, while a
// misspelled string registers the class under the wrong name. Renaming a C++ class therefore
// leaves its registered name as it was until the string is changed too.
void registerEngineClasses(ClassRegistry& r) {
  r.add<Canvas>("Canvas");
  r.add<UiElement>("UiElement");
  r.add<Label>("Label");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
  r.add<Toggle>("Toggle");
  r.add<InputField>("InputField");
  r.add<StoredChoiceMark>("StoredChoiceMark");
  r.add<QualityChoiceMark>("QualityChoiceMark");
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<LineRenderer>("LineRenderer");
  r.add<Projector>("Projector");
  r.add<AudioSource>("AudioSource");
  r.add<Animator>("Animator");
  r.add<ParticleSystem>("ParticleSystem");
  r.add<RigidBody>("RigidBody");
  r.add<Collider>("Collider");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<BallJoint>("BallJoint");
  r.add<ActiveSwitch>("ActiveSwitch");
  r.add<NavAgent>("NavAgent");
  r.add<TrafficCar>("TrafficCar");
  r.add<OldAiCar>("OldAiCar");
  r.add<ScreenBlur>("ScreenBlur");
  r.add<Bloom>("Bloom");
  r.add<VehicleController>("VehicleController");
  r.add<VehicleChanger>("VehicleChanger");
  r.add<DashboardController>("DashboardController");
  r.add<HoodCameraPoint>("HoodCameraPoint");
  r.add<MobileInput>("MobileInput");
  // The Old controller, dashboard and hood camera point have names of their own, so they do not
  // collide with the vehicle classes registered above.
  r.add<OldCarController>("OldCarController");
  r.add<OldDashboardDisplay>("OldDashboardDisplay");
  r.add<OldHoodCameraPoint>("OldHoodCameraPoint");
}

}  // namespace engine
