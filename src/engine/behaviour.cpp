/*
 * Hands a behaviour's requests to the services of the world it belongs to, naming itself as the
 * owner so that its routines and delayed calls can be stopped later.
 */
#include "engine/behaviour.h"

#include "engine/invoke_scheduler.h"
#include "engine/routine_scheduler.h"
#include "engine/world.h"

namespace engine {

Log& Behaviour::log() const {
  return world().log();
}
Prefs& Behaviour::prefs() const {
  return world().prefs();
}
const Time& Behaviour::time() const {
  return world().time();
}

void Behaviour::startRoutine(Routine routine) {
  world().routines().start(*this, std::move(routine));
}
void Behaviour::stopRoutines() {
  world().routines().stopOwnedBy(this);
}
void Behaviour::invoke(std::string_view method, float delay) {
  // Interval 0 with the repeating flag off makes this a single call; the name is looked up now,
  // not when the call falls due.
  world().invokes().invoke(*this, method, delay, 0, false);
}
void Behaviour::invokeRepeating(std::string_view method, float first, float interval) {
  world().invokes().invoke(*this, method, first, interval, true);
}
void Behaviour::cancelInvoke(std::string_view method) {
  world().invokes().cancel(*this, method);
}
void Behaviour::cancelInvoke() {
  world().invokes().cancelAll(*this);
}

}  // namespace engine
