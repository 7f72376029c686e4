#pragma once
// Desktop shortcuts of the showroom and the small behaviours that only react once: Return opens a scene, a
// set key quits, a set key reloads a scene, the bloom follows the stored "Bloom" choice, a neon object is
// restarted, and a label shows the local date and time. Keys are written by name ("Escape", "R").
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/input.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"

namespace game {

class ChangeSceneWithReturn : public engine::Behaviour {
 public:
  std::string scene;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<ChangeSceneWithReturn>& c);
};

class Quit : public engine::Behaviour {
 public:
  // No key until one is set: then it never quits.
  std::string esc;
  void onStart() override;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<Quit>& c);

 private:
  std::optional<engine::Key> key_;
};

class RestartScene : public engine::Behaviour {
 public:
  std::string RestartKey = "R";
  std::string Scene;
  void onStart() override;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<RestartScene>& c);

 private:
  std::optional<engine::Key> key_;
};

class CameraLoadOptions : public engine::Behaviour {
 public:
  engine::Ref<engine::Behaviour> Bloom;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<CameraLoadOptions>& c);
};

class Neon : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> neon;
  void onStart() override;
  static void reflect(engine::ClassBuilder<Neon>& c);
};

class DateHour : public engine::Behaviour {
 public:
  std::string Date, Hour, Complete;
  engine::Ref<engine::Label> Stamp;
  void onFrame() override;
  static void reflect(engine::ClassBuilder<DateHour>& c);
};

}  // namespace game
