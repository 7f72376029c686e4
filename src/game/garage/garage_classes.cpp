#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/garage/auto_close_self.h"
#include "game/garage/button_alpha_maxxer.h"
#include "game/garage/car_select.h"
#include "game/garage/car_selected_button.h"
#include "game/garage/car_selector.h"
#include "game/garage/car_spawner.h"
#include "game/garage/load_scene_by_name.h"
#include "game/garage/main_menu.h"
#include "game/garage/options_game.h"
#include "game/garage/race_selection.h"

namespace game {

void registerGarageClasses(engine::ClassRegistry& r) {
  r.add<CarSelector>("CarSelector");
  r.add<CarSelectedButton>("CarSelectedButton");
  r.add<CarSpawner>("CarSpawner");
  r.add<LoadSceneByName>("LoadSceneByName");
  r.add<MainMenu>("MainMenu");
  r.add<OptionsGame>("OptionsGame");
  r.add<AutoCloseSelf>("AutoCloseSelf");
  r.add<ButtonAlphaMaxxer>("ButtonAlphaMaxxer");
  r.add<CarSelect>("CarSelect");
  r.add<RaceSelection>("RaceSelection");
}

}  // namespace game
