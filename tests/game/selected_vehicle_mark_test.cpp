/*
 * Opens a garage with two owned vehicles and checks that the badge, the button state and the
 * button text agree on whether the vehicle on show is the one stored in CarSelected.
 */
#include "game/garage/selected_vehicle_mark.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "game/game_fixture.h"
#include "game/garage_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(SelectedVehicleMark, TheGarageSaysWhichVehicleIsTheSelectedOne) {
  gametest::GameWorld w;
  w.prefs().setInt("CarSelected", 3);
  w.prefs().setInt("M3", 1);
  w.prefs().setInt("M6", 1);
  nlohmann::json mark = {{"type", "SelectedVehicleMark"},
                         {"carSelector", "Garage"},
                         {"badge", "Canvas/Chosen"},
                         {"selectButton", "Canvas/Select"},
                         {"selectText", "Canvas/SelectText"}};
  nlohmann::json badge = {{"name", "Chosen"}, {"active", false}};
  nlohmann::json text = {{"name", "SelectText"}, {"components", {{{"type", "Label"}, {"text", "Select"}}}}};
  w.open("MainMenu", gametest::garageScene(
                         {.account = false, .garageComponents = {mark}, .canvasChildren = {badge, text}}));
  gametest::GarageView view{*w};
  auto shows = [&](bool chosen, const char* text) {
    // A frame runs before the checks, so the mark has had its chance to follow the browsing or the
    // click made just before.
    w->step(kFrame);
    EXPECT_EQ(view.active("Canvas/Chosen"), chosen);
    EXPECT_EQ(view.at("Canvas/Select")->component<engine::Button>()->selected, chosen);
    EXPECT_EQ(view.label("SelectText"), text);
  };

  {
    SCOPED_TRACE("the stored vehicle on show");
    shows(true, "Selected");
  }
  {
    SCOPED_TRACE("browsed on to another owned vehicle");
    view.selector().Next();
    shows(false, "Select");
  }
  {
    SCOPED_TRACE("that one selected");
    view.click("Canvas/Select");
    shows(true, "Selected");
    EXPECT_EQ(w.prefs().getInt("CarSelected"), 4);
  }
  {
    // CarSelected is 4 by now, so going back to 3 counts as mere browsing: being owned and
    // selected earlier is not enough.
    SCOPED_TRACE("back on the vehicle selected before");
    view.selector().Previous();
    shows(false, "Select");
  }
}

}  // namespace
