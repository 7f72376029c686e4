/*
 * Tests two menu components that change scenes, using empty scenes as targets. A call only
 * requests the change, so each test plays frames before it compares the name of the active scene,
 * and it expects an empty log.
 */
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/garage/load_scene_by_name.h"
#include "game/garage/options_game.h"

namespace {

TEST(LoadSceneByName, OpensItsSceneOrTheActiveOneAgainInTheBackground) {
  struct Case {
    const char* method;
    const char* sceneName;  // nullptr keeps the default
    const char* opens;
  };
  const Case cases[] = {
      {"OpenScene", nullptr, "LoadingPanel"},
      {"OpenScene", "Scene_Day", "Scene_Day"},
      {"ReloadScene", nullptr, "Menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + (c.sceneName ? c.sceneName : "default"));
    gametest::GameWorld w;
    for (const char* name : {"LoadingPanel", "Scene_Day"})
      w.content->put(std::string("scenes/") + name + ".scene", R"({"format": 1, "objects": []})");
    // Without a name the field is left out of the JSON altogether, so the component keeps its
    // default.
    std::string field = c.sceneName ? std::string(R"(, "SceneName": ")") + c.sceneName + "\"" : "";
    w.open("Menu",
           R"({"format": 1, "objects": [{"name": "Button", "components": [{"type": "LoadSceneByName")" +
               field + "}]}]}");
    // A Ref can still be tested after its target has gone. For ReloadScene this is the only proof,
    // as the scene is called "Menu" before and after.
    engine::Ref<game::LoadSceneByName> component =
        w->findActive("Button")->component<game::LoadSceneByName>();
    component->classInfo().method(c.method)->call(*component, {});
    // The old scene stays active right after the call; two frames are allowed for the swap.
    EXPECT_EQ(w->activeSceneName(), "Menu");
    w->step(1.0f / 60);
    w->step(1.0f / 60);
    EXPECT_EQ(w->activeSceneName(), c.opens);
    EXPECT_FALSE(component) << "the scene was not replaced";
    EXPECT_EQ(w->log().lines().size(), 0u);
  }
}

}  // namespace

namespace {

TEST(OptionsGame, QuitToMenuOpensTheMenuAtTheEndOfTheFrame) {
  gametest::GameWorld w;
  w.content->put("scenes/MainMenu.scene", R"({"format": 1, "objects": []})");
  w.open("Scene_Day",
         R"({"format": 1, "objects": [{"name": "Quit", "components": [{"type": "OptionsGame"}]}]})");
  w->findActive("Quit")->component<game::OptionsGame>()->QuitToMenu();
  // A single frame has to be enough here.
  w->step(1.0f / 60);
  EXPECT_EQ(w->activeSceneName(), "MainMenu");
  EXPECT_TRUE(w->log().lines().empty());
}

}  // namespace
