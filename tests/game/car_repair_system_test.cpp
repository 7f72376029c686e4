/*
 * Checks how a vehicle's stored condition turns into a damage level, a repair price and a visible
 * panel, and what a repair costs. The Repair fixture stores the preferences first, then opens a
 * garage scene built from a price table. browseTo() selects a vehicle and runs a frame so that the
 * component picks up the choice. Tests then call Repair() or Back() and read the labels, panels
 * and preferences.
 */
#include "game/garage/car_repair_system.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs.h"
#include "game/game_fixture.h"
#include "game/garage_scene.h"

namespace {

using nlohmann::json;

// Vehicle i repairs for 10, 20 and 30 times (i + 1) at damage levels 0, 1 and 2.
struct Repair {
  gametest::GameWorld w;
  // Built from w, so it has to be declared after it.
  gametest::GarageView view{*w};

  explicit Repair(const std::function<void(engine::Prefs&)>& before = {}) {
    if (before) before(w.prefs());
    json table = json::array();
    // Rows follow the order of kVehicleNames, and the Damage path in each must match the panel of
    // that name added below.
    for (int i = 0; i < game::kVehicleCount; ++i) {
      std::string name(game::kVehicleNames[static_cast<size_t>(i)]);
      table.push_back({{"CarName", name},
                       {"DamagePrice", {10 * (i + 1), 20 * (i + 1), 30 * (i + 1)}},
                       {"Damage", "Canvas/Damage" + name}});
    }
    gametest::GarageSceneOptions o;
    o.account = false;
    for (auto name : game::kVehicleNames)
      o.canvasChildren.push_back({{"name", "Damage" + std::string(name)}, {"active", false}});
    for (const char* l : {"RepairPrice", "PlayerMoney"})
      o.canvasChildren.push_back({{"name", l}, {"components", {{{"type", "Label"}}}}});
    o.canvasChildren.push_back({{"name", "CarDamaged"}, {"active", false}});
    o.canvasChildren.push_back({{"name", "Menu"}});
    o.garageComponents = {{{"type", "CarRepairSystem"},
                           {"Car", table},
                           {"CarDamaged", "Canvas/CarDamaged"},
                           {"MainMenu", "Canvas/Menu"},
                           {"PlayerMoney", "Canvas/PlayerMoney"},
                           {"RepairPrice", "Canvas/RepairPrice"}}};
    w.open("MainMenu", gametest::garageScene(o));
    // An error logged while the scene opens becomes a test failure that carries its text.
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
  }
  game::CarRepairSystem& repair() { return *view.at("Garage")->component<game::CarRepairSystem>(); }
  void browseTo(int vehicle) {
    view.selector().CarSelected = vehicle;
    w->step(1.0f / 60);
  }
};

// A condition of 90, or none stored, leaves the panel closed, though the first price is still
// shown. Just below 90 is damage at level 0, 50 is already level 1 and 25 already level 2.
TEST(CarRepairSystem, DamageLevelsFollowTheConditionBoundaries) {
  struct Case {
    std::optional<float> life;
    bool panel;
    int level;
    const char* price;
  };
  // Vehicle 1 ("Scirocco") repairs for 20, 40 and 60.
  const Case cases[] = {{std::nullopt, false, 0, "20"},
                        {90, false, 0, "20"},
                        {89.9f, true, 0, "20"},
                        {50, true, 1, "40"},
                        {25, true, 2, "60"},
                        {0, true, 2, "60"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life.value_or(-1));
    Repair g([&](engine::Prefs& p) {
      if (c.life) p.setFloat("Scirocco_Life", *c.life);
    });
    g.browseTo(1);
    EXPECT_EQ(g.view.active("Canvas/CarDamaged"), c.panel);
    EXPECT_EQ(g.view.active("Canvas/DamageScirocco"), c.panel);
    EXPECT_EQ(g.view.active("Canvas/Menu"), !c.panel);
    EXPECT_EQ(g.repair().DamageLevel, c.level);
    EXPECT_EQ(g.view.label("RepairPrice"), c.price);
  }
}

TEST(CarRepairSystem, RepairChargesOnlyADamagedVehicleAndShowsTheNewBalance) {
  Repair g([](engine::Prefs& p) {
    p.setInt("Money", 60);
    p.setFloat("Scirocco_Life", 10);
  });
  // A condition of 10 is level 2, so the price is 60, the whole balance.
  g.browseTo(1);
  EXPECT_EQ(g.view.label("PlayerMoney"), "60");
  g.repair().Repair();
  EXPECT_EQ(g.w.prefs().getInt("Money"), 0) << "a balance equal to the price pays";
  EXPECT_FLOAT_EQ(g.w.prefs().getFloat("Scirocco_Life"), 100);
  EXPECT_EQ(g.view.label("PlayerMoney"), "0");
  EXPECT_TRUE(g.view.active("Canvas/CarDamaged")) << "the panel stays until Back";

  // A second press, and a press after browsing to an undamaged vehicle, charge nothing.
  g.w.prefs().setInt("Money", 500);
  g.repair().Repair();
  // Vehicle 2 has no stored condition and so counts as undamaged.
  g.browseTo(2);
  g.repair().Repair();
  EXPECT_EQ(g.w.prefs().getInt("Money"), 500);

  g.repair().Back();
  EXPECT_FALSE(g.view.active("Canvas/CarDamaged"));
}

TEST(CarRepairSystem, TooLittleMoneyChangesNothing) {
  Repair g([](engine::Prefs& p) {
    // One less than the level 2 price of 60, so neither the balance nor the condition may change.
    p.setInt("Money", 59);
    p.setFloat("Scirocco_Life", 10);
  });
  g.browseTo(1);
  g.repair().Repair();
  EXPECT_EQ(g.w.prefs().getInt("Money"), 59);
  EXPECT_FLOAT_EQ(g.w.prefs().getFloat("Scirocco_Life"), 10);
}

}  // namespace
