/*
 * Switches rain particles on and off from a UI toggle, and moves a rain object along with a tagged
 * target. A toggle change reaches ChangeWeather through a listener that is added in onStart and
 * taken off in onDestroyed by the id kept between them. The follower runs on its own: onStart
 * finds the target, and onLateFrame uses it from then on.
 */
#include "game/driving/rain_activator.h"

#include <algorithm>

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

void RainActivator::ActivateParticles() {
  switchObject(RainParticles, true);
}

void RainActivator::DeactivateParticles() {
  switchObject(RainParticles, false);
}

void RainActivator::reflect(engine::ClassBuilder<RainActivator>& c) {
  c.field("RainParticles", &RainActivator::RainParticles)
      .method("ActivateParticles", &RainActivator::ActivateParticles)
      .method("DeactivateParticles", &RainActivator::DeactivateParticles);
}

void WeatherSetToggle::onStart() {
  if (!WeatherToggle) return;
  // The listener holds a Ref and tests it on each call, so a change that arrives after this
  // component is gone does nothing.
  engine::Ref<WeatherSetToggle> self(this);
  listener_ = WeatherToggle->onValueChanged.add([self](bool on) {
    if (self) self->ChangeWeather(on);
  });
}

void WeatherSetToggle::onDestroyed() {
  if (WeatherToggle) WeatherToggle->onValueChanged.remove(listener_);
}

void WeatherSetToggle::ChangeWeather(bool isOn) {
  if (!rainActivator) return;
  if (isOn)
    rainActivator->ActivateParticles();
  else
    rainActivator->DeactivateParticles();
}

void WeatherSetToggle::reflect(engine::ClassBuilder<WeatherSetToggle>& c) {
  c.field("WeatherToggle", &WeatherSetToggle::WeatherToggle)
      .field("rainActivator", &WeatherSetToggle::rainActivator)
      .method("ChangeWeather", &WeatherSetToggle::ChangeWeather);
}

void RainObjScript::onStart() {
  engine::SceneObject* found = world().findWithTag(targetTag);
  if (!found) {
    log().error("No object found with tag '" + targetTag + "'. Make sure it exists in the scene.");
    // Leaves target as the scene set it, so one assigned there is still followed.
    return;
  }
  target = found;
}

void RainObjScript::onLateFrame() {
  engine::SceneObject* t = target.get();
  if (!t) return;
  // Covers a fixed share of the remaining gap per call: at 0.125 a gap of 8 units becomes 7, then
  // 6.125. The clamp keeps the step from overshooting; 0 stays put and 1 lands on the point.
  object().setPosition(
      engine::Vec3::lerp(object().position(), t->position() + offset, std::clamp(smoothSpeed, 0.0f, 1.0f)));
  object().lookAt(t->position());
}

void RainObjScript::reflect(engine::ClassBuilder<RainObjScript>& c) {
  c.field("targetTag", &RainObjScript::targetTag)
      .field("target", &RainObjScript::target)
      .field("offset", &RainObjScript::offset)
      .field("smoothSpeed", &RainObjScript::smoothSpeed);
}

}  // namespace game
