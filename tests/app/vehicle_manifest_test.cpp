// The vehicle manifest against what the game promises: motorcycles are where the catalogue has them, every
// vehicle has a model class, and the prices make an economy a player can climb with mission rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/vehicle_models.h"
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
    const auto& classes = app::vehicleClasses();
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
