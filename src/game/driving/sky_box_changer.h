#pragma once
// Time of day in the driving scene: three presets (day, evening, night), each a sky material and a lighting
// set that is switched on while the other two are off. The chosen preset is stored under "Weather" and comes
// back when the next driving scene starts. `TimeSetSlider` is the three-step slider that chooses it.
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class SkyBoxChanger : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> DayMaterial;
  std::shared_ptr<engine::Material> NightMaterial;
  std::shared_ptr<engine::Material> EveningMaterial;
  engine::Ref<engine::SceneObject> DayObject;
  engine::Ref<engine::SceneObject> NightObject;
  engine::Ref<engine::SceneObject> EveningObject;

  void onStart() override;
  void SetTimeDay();
  void SetTimeEvening();
  void SetTimeNight();
  static void reflect(engine::ClassBuilder<SkyBoxChanger>& c);

 private:
  void apply(const std::string& weather, const std::shared_ptr<engine::Material>& sky);
};

class TimeSetSlider : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<SkyBoxChanger> skyboxChanger;
  // Kept for the scene files; nothing reads it.
  engine::Ref<engine::SceneObject> CarSpawnerOld;

  void onStart() override;
  void onDestroyed() override;
  void OnSliderValueChanged(float value);
  void ActionForStep0();
  void ActionForStep1();
  void ActionForStep2();
  static void reflect(engine::ClassBuilder<TimeSetSlider>& c);

  // The slider step of a stored "Weather" value: evening 0, day 1, night 2; day for anything else.
  static int stepOf(const std::string& weather);

 private:
  engine::Event<float>::ListenerId listener_ = 0;
};

}  // namespace game
