#pragma once
// The base of every game component. The world calls its hooks: created (the first time its object is active),
// activated and deactivated, started (once, in the start pass before its first frame), fixed step, frame,
// late frame, destroyed, and the volume and collision notifications. A behaviour on an object that has never
// been active gets nothing until the object is first switched on.
#include <string_view>

#include "engine/routine.h"
#include "engine/scene_object.h"

namespace engine {

class Collider;
class Log;
class Prefs;
class Time;

class Behaviour : public Component {
 public:
  virtual void onCreate() {}
  virtual void onActivate() {}
  virtual void onStart() {}
  virtual void onFixedStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDeactivate() {}
  virtual void onDestroyed() {}
  virtual void onVolumeEnter(Collider& /*other*/) {}
  virtual void onVolumeStay(Collider& /*other*/) {}
  virtual void onVolumeExit(Collider& /*other*/) {}
  // A solid collider of this object (or of its body) began touching another solid one.
  virtual void onCollisionEnter(Collider& /*other*/) {}

  bool started() const { return started_; }

  // Runs the routine as this behaviour's own; it ends when this behaviour's object goes or is switched off.
  void startRoutine(Routine routine);
  void stopRoutines();

  // Calls a registered method of this behaviour by name after game-time seconds (several may be pending).
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float first, float interval);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();

 protected:
  Log& log() const;
  Prefs& prefs() const;
  const Time& time() const;

 private:
  friend class World;
  bool created_ = false;
  bool activated_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace engine
