#pragma once
// Rain in the driving scene: a switch that shows or hides the rain particles for this visit only (nothing is
// stored), and a follower that keeps the rain object above the player's vehicle.
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class RainActivator : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> RainParticles;

  void ActivateParticles();
  void DeactivateParticles();
  static void reflect(engine::ClassBuilder<RainActivator>& c);
};

// Connects the scene's rain toggle to a `RainActivator`. The toggle's state when the scene starts is not
// applied: the particles start as the scene sets them.
class WeatherSetToggle : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> WeatherToggle;
  engine::Ref<RainActivator> rainActivator;

  void onStart() override;
  void onDestroyed() override;
  void ChangeWeather(bool isOn);
  static void reflect(engine::ClassBuilder<WeatherSetToggle>& c);

 private:
  engine::Event<bool>::ListenerId listener_ = 0;
};

// Eases the rain object toward a point above its target late in each frame and keeps it facing the target.
// The target is looked up once, by tag, when the component starts.
class RainObjScript : public engine::Behaviour {
 public:
  std::string targetTag = "Player";
  engine::Ref<engine::SceneObject> target;
  engine::Vec3 offset{0, 22, 0};
  float smoothSpeed = 0.125f;

  void onStart() override;
  void onLateFrame() override;
  static void reflect(engine::ClassBuilder<RainObjScript>& c);
};

}  // namespace game
