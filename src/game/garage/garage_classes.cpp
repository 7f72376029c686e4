/*
 * Gives the engine's class registry a text name for each garage behaviour, so that a class can be
 * referred to by name. The single function is a flat list of independent entries. Adding a
 * behaviour takes both an include that declares it and an entry in the list.
 */
#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/garage/activity_detector.h"
#include "game/garage/auto_close_self.h"
#include "game/garage/bike_selector.h"
#include "game/garage/button_alpha_maxxer.h"
#include "game/garage/car_repair_system.h"
#include "game/garage/car_select.h"
#include "game/garage/car_selected_button.h"
#include "game/garage/car_selector.h"
#include "game/garage/car_selector2.h"
#include "game/garage/car_spawner.h"
#include "game/garage/cheat_controller.h"
#include "game/garage/cursor_script.h"
#include "game/garage/details_tuning1.h"
#include "game/garage/load_scene_by_name.h"
#include "game/garage/main_menu.h"
#include "game/garage/menu_camera_controller.h"
#include "game/garage/options.h"
#include "game/garage/options_game.h"
#include "game/garage/performance_tuning.h"
#include "game/garage/race_selection.h"
#include "game/garage/selected_vehicle_mark.h"
#include "game/garage/showroom_cameras.h"
#include "game/garage/showroom_motion.h"
#include "game/garage/showroom_shortcuts.h"

namespace game {

void registerGarageClasses(engine::ClassRegistry& r) {
  // The text repeats the C++ class name, odd spellings included. Data that refers to a class by
  // this text depends on it, so renaming the C++ class alone should leave the text as it is.
  r.add<CarSelector>("CarSelector");
  r.add<CarSelectedButton>("CarSelectedButton");
  r.add<CarSpawner>("CarSpawner");
  r.add<LoadSceneByName>("LoadSceneByName");
  r.add<MainMenu>("MainMenu");
  r.add<OptionsGame>("OptionsGame");
  r.add<AutoCloseSelf>("AutoCloseSelf");
  r.add<ButtonAlphaMaxxer>("ButtonAlphaMaxxer");
  r.add<CarSelect>("CarSelect");
  r.add<PerformanceTuning>("PerformanceTuning");
  r.add<BikeSelector>("BikeSelector");
  r.add<CarSelector2>("CarSelector2");
  r.add<CarRepairSystem>("CarRepairSystem");
  r.add<DetailsTuning1>("DetailsTuning1");
  r.add<Options>("Options");
  r.add<MenuCameraController>("MenuCameraController");
  r.add<ActivityDetector>("ActivityDetector");
  // From here to RestartScene the classes have no header of their own name among the includes;
  // they are declared in headers with other names, so removing an include that looks unrelated can
  // break these entries.
  r.add<BilboardRender>("BilboardRender");
  r.add<CameraController>("CameraController");
  r.add<CameraLoadOptions>("CameraLoadOptions");
  r.add<CameraZoom>("CameraZoom");
  r.add<CarContainerAnimation>("CarContainerAnimation");
  r.add<CarController>("CarController");
  r.add<ChangeSceneWithReturn>("ChangeSceneWithReturn");
  r.add<DateHour>("DateHour");
  r.add<LookTarget>("LookTarget");
  r.add<Neon>("Neon");
  r.add<Quit>("Quit");
  r.add<RestartScene>("RestartScene");
  r.add<CheatController>("CheatController");
  r.add<CursorScript>("CursorScript");
  r.add<RaceSelection>("RaceSelection");
  r.add<SelectedVehicleMark>("SelectedVehicleMark");
}

}  // namespace game
