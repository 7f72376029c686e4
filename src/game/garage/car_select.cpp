/*
 * Runs the play mode and level choice ahead of the driving scene. Turning a mode on or off writes
 * its flag to the preferences and swaps the level panel with the play modes panel. At start, the
 * stored progress decides which level buttons can be pressed, and a press stores the chosen level
 * under its mode's current key. The parking and transport families share the private helpers and
 * differ in their keys, panels and button lists.
 */
#include "game/garage/car_select.h"

#include <string>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/garage/button_alpha_maxxer.h"
#include "game/object_switch.h"
#include "game/progress/mission_progress.h"

namespace game {

namespace {}  // namespace

void CarSelect::reflect(engine::ClassBuilder<CarSelect>& c) {
  c.field("TransportLevelsUI", &CarSelect::TransportLevelsUI)
      .field("ParkingLevelsUI", &CarSelect::ParkingLevelsUI)
      .field("PlayModesUI", &CarSelect::PlayModesUI)
      .field("CurrentParkingLevel", &CarSelect::CurrentParkingLevel)
      .field("CurrentTransportLevel", &CarSelect::CurrentTransportLevel)
      .field("ParkinglevelButtons", &CarSelect::ParkinglevelButtons)
      .field("TransportlevelButtons", &CarSelect::TransportlevelButtons)
      .method("ParkingModeOn", &CarSelect::ParkingModeOn)
      .method("ParkingModeOff", &CarSelect::ParkingModeOff)
      .method("TransportModeOn", &CarSelect::TransportModeOn)
      .method("TransportModeOff", &CarSelect::TransportModeOff)
      .method("ChooseParkingLevel", &CarSelect::ChooseParkingLevel)
      .method("ChooseTransportLevel", &CarSelect::ChooseTransportLevel)
      .method("CompleteParkingLevel", &CarSelect::CompleteParkingLevel)
      .method("CompleteTransportLevel", &CarSelect::CompleteTransportLevel);
}

void CarSelect::onStart() {
  // The default 0 means that no level has been chosen yet, as offered accepts numbers from 1 up.
  CurrentParkingLevel = prefs().getInt(kParkingProgress.currentKey, 0);
  CurrentTransportLevel = prefs().getInt(kTransportProgress.currentKey, 0);
  // Buttons are set once, from the progress stored at this moment; raising the progress later does
  // not touch them.
  enableReached(ParkinglevelButtons, kParkingProgress.reached(prefs()), "parking");
  enableReached(TransportlevelButtons, kTransportProgress.reached(prefs()), "transport");
}

// One mode at a time: with both flags on, both mission managers would run in the driving scene.
void CarSelect::ParkingModeOn() {
  // The other mode goes off first because showLevels also switches PlayModesUI. The off call shows
  // that panel and the on call hides it; in the reverse order it would end up visible together
  // with the parking levels.
  showLevels("TransportMode", TransportLevelsUI, false);
  showLevels("ParkingMode", ParkingLevelsUI, true);
  // No component reads this flag; turning parking off leaves it at 1.
  prefs().setInt("VehicleMode", 1);
}

void CarSelect::ParkingModeOff() {
  showLevels("ParkingMode", ParkingLevelsUI, false);
}

void CarSelect::TransportModeOn() {
  // Same order as in ParkingModeOn: the last call must be the one that hides PlayModesUI.
  showLevels("ParkingMode", ParkingLevelsUI, false);
  showLevels("TransportMode", TransportLevelsUI, true);
}

void CarSelect::TransportModeOff() {
  showLevels("TransportMode", TransportLevelsUI, false);
}

void CarSelect::ChooseParkingLevel(int currentParkingLevel) {
  // A refused number leaves both the field and the stored level as they were, so the two stay
  // equal.
  if (!offered(currentParkingLevel, ParkinglevelButtons, "Parking")) return;
  CurrentParkingLevel = currentParkingLevel;
  prefs().setInt(kParkingProgress.currentKey, currentParkingLevel);
}

void CarSelect::ChooseTransportLevel(int currentTransportLevel) {
  if (!offered(currentTransportLevel, TransportlevelButtons, "Transport")) return;
  CurrentTransportLevel = currentTransportLevel;
  prefs().setInt(kTransportProgress.currentKey, currentTransportLevel);
}

// Goes through raise and not a plain write, and leaves the chosen level alone: progress and choice
// are separate keys.
void CarSelect::CompleteParkingLevel(int ParkinglevelNumber) {
  kParkingProgress.raise(prefs(), ParkinglevelNumber);
}

void CarSelect::CompleteTransportLevel(int TransportlevelNumber) {
  kTransportProgress.raise(prefs(), TransportlevelNumber);
}

// Keeps three things in step: the stored flag, the mode's level panel and the play modes panel,
// which is visible exactly when the levels are not. The flag is written as 1 or 0 because
// VehDetector compares it with exactly those values.
void CarSelect::showLevels(std::string_view modeKey, const engine::Ref<engine::SceneObject>& levels,
                           bool on) {
  prefs().setInt(modeKey, on ? 1 : 0);
  switchObject(levels, on);
  switchObject(PlayModesUI, !on);
}

void CarSelect::enableReached(const std::vector<engine::Ref<engine::Button>>& buttons, int reached,
                              std::string_view family) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    const engine::Ref<engine::Button>& button = buttons[i];
    // An empty slot is reported and passed over, so the later buttons are still set, each by its
    // own index.
    if (!button) {
      log().error("CarSelect on '" + object().path() + "' has no " + std::string(family) +
                  " level button at index " + std::to_string(i) + ".");
      continue;
    }
    // This test takes the button's index, which starts at 0, while offered and the Choose methods
    // count levels from 1.
    bool usable = MissionProgress::usable(static_cast<int>(i), reached);
    button->interactable = usable;
    // Buttons out of reach stop here and keep the look of the scene; only usable ones are made
    // opaque.
    if (!usable) continue;
    if (auto* alpha = button->component<ButtonAlphaMaxxer>())
      alpha->ChangeAlpha();
    else
      log().warning("Level button '" + button->object().path() +
                    "' has no ButtonAlphaMaxxer; it keeps the look the scene gives it.");
  }
}

// Checks the number against the size of the button list only; whether the level has been reached
// is expressed by the button's interactable flag. The family name serves the log line.
bool CarSelect::offered(int level, const std::vector<engine::Ref<engine::Button>>& buttons,
                        std::string_view family) const {
  int count = static_cast<int>(buttons.size());
  // With 10 buttons, 1 and 10 pass while 0 and 11 are refused; an empty list refuses every number.
  if (level >= 1 && level <= count) return true;
  log().warning(std::string(family) + " level " + std::to_string(level) + " is not offered (1 to " +
                std::to_string(count) + "); the choice stays as it was.");
  return false;
}

}  // namespace game
