#include "game/garage/showroom_shortcuts.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/object_switch.h"

namespace game {

namespace {

// The key named in a scene setting; an empty name is no key, an unknown one is reported.
std::optional<engine::Key> settingKey(const std::string& name, const engine::Behaviour& who, engine::Log& log,
                                      const char* field) {
  if (name.empty()) return std::nullopt;
  auto key = engine::keyFromName(name);
  if (!key)
    log.error(who.className() + " on '" + who.object().path() + "': " + field + " names no key ('" + name +
              "').");
  return key;
}

// The local time in the user's regional format; the classic format when the environment names no usable
// locale.
std::string localText(std::chrono::system_clock::time_point now, const char* format) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  gmtime_r(&t, &parts);
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    out.imbue(std::locale::classic());
  }
  out << std::put_time(&parts, format);
  return out.str();
}

}  // namespace

void ChangeSceneWithReturn::reflect(engine::ClassBuilder<ChangeSceneWithReturn>& c) {
  c.field("scene", &ChangeSceneWithReturn::scene);
}

void ChangeSceneWithReturn::onFrame() {
  if (world().input().keyDown(engine::Key::Return)) world().loadScene(scene);
}

void Quit::reflect(engine::ClassBuilder<Quit>& c) {
  c.field("esc", &Quit::esc);
}

void Quit::onStart() {
  key_ = settingKey(esc, *this, log(), "esc");
}

void Quit::onFrame() {
  if (key_ && world().input().keyDown(*key_)) world().requestQuit();
}

void RestartScene::reflect(engine::ClassBuilder<RestartScene>& c) {
  c.field("RestartKey", &RestartScene::RestartKey).field("Scene", &RestartScene::Scene);
}

void RestartScene::onStart() {
  key_ = settingKey(RestartKey, *this, log(), "RestartKey");
}

void RestartScene::onFrame() {
  if (key_ && world().input().keyDown(*key_)) world().loadScene(Scene);
}

void CameraLoadOptions::reflect(engine::ClassBuilder<CameraLoadOptions>& c) {
  c.field("Bloom", &CameraLoadOptions::Bloom);
}

void CameraLoadOptions::onFrame() {
  int bloom = prefs().getInt("Bloom", 0);
  if (Bloom && (bloom == 0 || bloom == 1)) Bloom->setEnabled(bloom == 1);
}

void Neon::reflect(engine::ClassBuilder<Neon>& c) {
  c.field("neon", &Neon::neon);
}

void Neon::onStart() {
  switchObject(neon, false);
  switchObject(neon, true);
}

void DateHour::reflect(engine::ClassBuilder<DateHour>& c) {
  c.field("Stamp", &DateHour::Stamp);
}

void DateHour::onFrame() {
  // localNow is the local wall clock expressed as a UTC time point, so it is split without a zone.
  auto now = time().localNow();
  Complete = localText(now, "%A, %d %B %Y %H:%M");
  Date = localText(now, "%x");
  Hour = localText(now, "%H:%M");
  if (Stamp) Stamp->setText(Complete);
}

}  // namespace game
