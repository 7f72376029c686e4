// The vehicle manifest against what the game promises: motorcycles are where the catalogue has them, every
// vehicle has a model class, and the prices make an economy a player can climb with mission rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/vehicle_models.h"
#include "game/garage/vehicle_catalogue.h"
#include "support/test_support.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(CITYDRIVE_SOURCE_DIR) / "content";

json readJson(const fs::path& p) {
  return json::parse(testing_support::readFile(p));
}

}  // namespace

TEST(VehicleManifest, MatchesTheCatalogueAndNamesAModelClass) {
  json vehicles = readJson(kContent / "vehicles.json").at("vehicles");
  ASSERT_EQ(vehicles.size(), game::kVehicleNames.size());
  for (int i = 0; i < game::kVehicleCount; ++i) {
    const json& v = vehicles[static_cast<size_t>(i)];
    std::string name = v.at("name");
    SCOPED_TRACE(name);
    EXPECT_EQ(v.at("kind"), game::isMotorcycle(i) ? "motorcycle" : "car");
    for (const char* stat : {"torque", "horsePower", "brakeTorque"}) EXPECT_GT(v.at(stat).get<double>(), 0);
    if (!game::isMotorcycle(i)) {
      // A car's weight, driven wheels and tyres set how it puts its power down.
      EXPECT_GT(v.at("mass").get<double>(), 800);
      EXPECT_GT(v.at("grip").get<double>(), 0.5);
      EXPECT_GE(v.at("driveWheels").get<int>(), 0);
      EXPECT_LE(v.at("driveWheels").get<int>(), 2);
    }
    const auto& classes = content::vehicleClasses();
    EXPECT_NE(std::find(classes.begin(), classes.end(), v.at("class").get<std::string>()), classes.end());
    EXPECT_EQ(v.at("bodyColor").size(), 3u);
  }
}

TEST(VehicleManifest, PricesMakeAnEconomyAPlayerCanClimb) {
  // Parking level n pays 50 n + 700; the fifteen levels average 1100.
  constexpr int kBestParkingReward = 50 * 15 + 700;
  constexpr int kAverageParkingReward = 1100;
  json vehicles = readJson(kContent / "vehicles.json").at("vehicles");
  int cheapest = INT32_MAX, dearest = 0;
  for (const json& v : vehicles) {
    int price = v.at("price");
    cheapest = std::min(cheapest, price);
    dearest = std::max(dearest, price);
  }
  EXPECT_LE(cheapest, 3 * kBestParkingReward) << "the first car is a few missions away";
  EXPECT_GE(dearest, 300 * kAverageParkingReward) << "the fastest car takes hundreds of missions";
}

TEST(VehicleManifest, StagesGetDearerAndStrongerAndRepairsDearerWithTheDamage) {
  json vehicles = readJson(kContent / "vehicles.json").at("vehicles");
  for (const json& v : vehicles) {
    SCOPED_TRACE(v.at("name").get<std::string>());
    for (auto [list, bonus] :
         {std::pair{"engineStages", "HP"}, {"turboStages", "NM"}, {"brakeStages", "BNM"}}) {
      const json& stages = v.at(list);
      ASSERT_GE(stages.size(), 1u) << list;
      for (size_t s = 0; s < stages.size(); ++s) {
        EXPECT_GT(stages[s].at("price").get<int>(), 0) << list;
        EXPECT_GT(stages[s].at(bonus).get<float>(), 0) << list;
        if (s > 0) {
          EXPECT_GT(stages[s].at("price").get<int>(), stages[s - 1].at("price").get<int>()) << list;
          EXPECT_GT(stages[s].at(bonus).get<float>(), stages[s - 1].at(bonus).get<float>()) << list;
        }
      }
    }
    const json& repair = v.at("repairPrices");
    ASSERT_EQ(repair.size(), 3u);
    EXPECT_GT(repair[0].get<int>(), 0);
    EXPECT_LT(repair[0].get<int>(), repair[1].get<int>());
    EXPECT_LT(repair[1].get<int>(), repair[2].get<int>());
    // The fitment's stock placements are the model's own, so an untouched vehicle stays as built: the
    // generated body and its attach points sit at the vehicle's origin, the wheels where the manifest puts
    // them.
    const json& fit = v.at("fitment");
    EXPECT_EQ(fit.at("StockBody"), json::array({0, 0, 0}));
    EXPECT_EQ(fit.at("StockTuning"), json::array({0, 0, 0}));
    if (v.at("kind") == "car") {
      EXPECT_EQ(fit.at("StockWheelFL"), v.at("wheelFrontLeft"));
    }
  }
}

TEST(VehicleManifest, EveryVehicleHasABodyKitWithStockPartsThatCostNothing) {
  json vehicles = readJson(kContent / "vehicles.json").at("vehicles");
  for (const json& v : vehicles) {
    SCOPED_TRACE(v.at("name").get<std::string>());
    const json& kit = v.at("tuning");
    for (const auto& list : content::kitLists()) {
      const json& parts = kit.at(list.list);
      EXPECT_GE(parts.size(), std::string(list.list) == "Wheels" ? 3u : 2u) << list.list;
      // Part 0 is what the vehicle leaves the factory with: a player can always go back to it.
      EXPECT_EQ(parts.at(0).at("style"), "stock") << list.list;
      EXPECT_EQ(parts.at(0).at("price"), 0) << list.list;
      for (size_t p = 1; p < parts.size(); ++p)
        EXPECT_GT(parts[p].at("price").get<int>(), 0) << list.list << p;
    }
  }
}
