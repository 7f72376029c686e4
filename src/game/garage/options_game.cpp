/*
 * Loads the scene named "MainMenu" through the world's direct call, not the asynchronous one.
 */
#include "game/garage/options_game.h"

#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

void OptionsGame::reflect(engine::ClassBuilder<OptionsGame>& c) {
  c.method("QuitToMenu", &OptionsGame::QuitToMenu);
}

void OptionsGame::QuitToMenu() {
  world().loadScene("MainMenu");
}

}  // namespace game
