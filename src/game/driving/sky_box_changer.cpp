#include "game/driving/sky_box_changer.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

void SkyBoxChanger::reflect(engine::ClassBuilder<SkyBoxChanger>& c) {
  c.field("DayMaterial", &SkyBoxChanger::DayMaterial)
      .field("NightMaterial", &SkyBoxChanger::NightMaterial)
      .field("EveningMaterial", &SkyBoxChanger::EveningMaterial)
      .field("DayObject", &SkyBoxChanger::DayObject)
      .field("NightObject", &SkyBoxChanger::NightObject)
      .field("EveningObject", &SkyBoxChanger::EveningObject)
      .method("SetTimeDay", &SkyBoxChanger::SetTimeDay)
      .method("SetTimeEvening", &SkyBoxChanger::SetTimeEvening)
      .method("SetTimeNight", &SkyBoxChanger::SetTimeNight);
}

void SkyBoxChanger::onStart() {
  // The scene starts with every lighting set off, so only the stored one is switched on.
  std::string weather = prefs().getString("Weather");
  if (weather == "Day") {
    world().render().setSkyMaterial(DayMaterial);
    switchObject(DayObject, true);
  } else if (weather == "Night") {
    world().render().setSkyMaterial(NightMaterial);
    switchObject(NightObject, true);
  } else if (weather == "Evening") {
    world().render().setSkyMaterial(EveningMaterial);
    switchObject(EveningObject, true);
  }
}

void SkyBoxChanger::apply(const std::string& weather, const std::shared_ptr<engine::Material>& sky) {
  prefs().setString("Weather", weather);
  world().render().setSkyMaterial(sky);
  switchObject(NightObject, weather == "Night");
  switchObject(DayObject, weather == "Day");
  switchObject(EveningObject, weather == "Evening");
}

void SkyBoxChanger::SetTimeDay() {
  apply("Day", DayMaterial);
}

void SkyBoxChanger::SetTimeEvening() {
  apply("Evening", EveningMaterial);
}

void SkyBoxChanger::SetTimeNight() {
  apply("Night", NightMaterial);
}

void TimeSetSlider::reflect(engine::ClassBuilder<TimeSetSlider>& c) {
  c.field("slider", &TimeSetSlider::slider)
      .field("skyboxChanger", &TimeSetSlider::skyboxChanger)
      .field("CarSpawnerOld", &TimeSetSlider::CarSpawnerOld)
      .method("OnSliderValueChanged", &TimeSetSlider::OnSliderValueChanged)
      .method("ActionForStep0", &TimeSetSlider::ActionForStep0)
      .method("ActionForStep1", &TimeSetSlider::ActionForStep1)
      .method("ActionForStep2", &TimeSetSlider::ActionForStep2);
}

int TimeSetSlider::stepOf(const std::string& weather) {
  if (weather == "Evening") return 0;
  if (weather == "Night") return 2;
  return 1;
}

void TimeSetSlider::onStart() {
  if (!slider) {
    log().error("Slider is not assigned!");
    return;
  }
  slider->wholeNumbers = true;
  slider->setMinValue(0);
  slider->setMaxValue(2);
  engine::Ref<TimeSetSlider> self(this);
  listener_ = slider->onValueChanged.add([self](float v) {
    if (self) self->OnSliderValueChanged(v);
  });
  // The slider shows the stored preset without applying or storing one: moving it to a fixed step here would
  // overwrite the player's choice whenever the scene's slider stood elsewhere, and the result would hang on
  // which of this and the sky changer started first.
  slider->setValueWithoutNotify(static_cast<float>(stepOf(prefs().getString("Weather"))));
}

void TimeSetSlider::onDestroyed() {
  if (slider) slider->onValueChanged.remove(listener_);
}

void TimeSetSlider::OnSliderValueChanged(float value) {
  // Only the integer part counts; a value far outside the steps (or not a number) selects nothing.
  if (!(value > -1 && value < 3)) return;
  switch (static_cast<int>(value)) {
    case 0:
      ActionForStep0();
      break;
    case 1:
      ActionForStep1();
      break;
    case 2:
      ActionForStep2();
      break;
    default:
      break;
  }
}

void TimeSetSlider::ActionForStep0() {
  if (skyboxChanger) skyboxChanger->SetTimeEvening();
}

void TimeSetSlider::ActionForStep1() {
  if (skyboxChanger) skyboxChanger->SetTimeDay();
}

void TimeSetSlider::ActionForStep2() {
  if (skyboxChanger) skyboxChanger->SetTimeNight();
}

}  // namespace game
