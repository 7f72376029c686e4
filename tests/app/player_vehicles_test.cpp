// The player's vehicles as the build packs them, each driven on its own on flat ground: every one stands on
// its wheels, the motorcycles ride upright on two, and each keeps the feel of its own engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_process.h"
#include "engine/assets.h"
#include "engine/reflection.h"
#include "engine/vehicle_controller.h"
#include "engine/world.h"
#include "game/game_fixture.h"
#include "game/garage/vehicle_catalogue.h"
#include "services/bundles/bundle.h"

namespace {

struct Drive {
  int wheelsOnGround = 0;
  float speed = 0;
  float leastUpright = 1;
};

engine::ClassRegistry& registry() {
  static const std::unique_ptr<engine::ClassRegistry> r = gametest::makeGameRegistry();
  return *r;
}

// The built vehicles' bundles and a wide flat ground, loaded.
void loadFlat(engine::World& w) {
  for (const char* file : {"builtInDataBundle", "shadersBundlePath", "vehiclesBundlePath"}) {
    auto read = services::Bundle::readFile(apptest::builtBundle(file));
    EXPECT_NE(read.bundle, nullptr) << read.error;
    if (read.bundle) w.assets().addSource(read.bundle);
  }
  auto source = std::make_shared<engine::MemorySource>("ground");
  source->put("scenes/Flat.scene", R"({"format": 1, "objects": [{"name": "Ground", "components": [
    {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [2000, 1, 2000]}]}]})");
  w.assets().addSource(source);
  w.loadScene("Flat");
  w.step(0.02f);
}

Drive drive(const std::string& name) {
  engine::World w(registry());
  loadFlat(w);
  Drive run;
  auto t = w.assets().findTemplate(name);
  EXPECT_NE(t, nullptr) << name;
  if (!t) return run;
  engine::SceneObject* o = w.instantiate(*t, engine::Vec3{}, engine::Quat{});
  auto* v = o ? o->componentInChildren<engine::VehicleController>() : nullptr;
  EXPECT_NE(v, nullptr) << name;
  if (!v) return run;
  w.stepSeconds(1, 0.02f);
  run.wheelsOnGround = v->wheelsOnGround();
  // Full throttle down a straight for fifteen seconds, then a gentle turn, which a motorcycle leans into.
  w.input().pressKey(engine::Key::W);
  for (int i = 0; i < 900; ++i) {
    if (i == 750) w.input().setAxis("Steering", 0.15f);
    if (i == 750) run.speed = v->forwardSpeedMps();
    w.step(0.02f);
    run.leastUpright = std::min(run.leastUpright, engine::Vec3::dot(v->object().up(), {0, 1, 0}));
  }
  EXPECT_EQ(w.log().texts(engine::LogLevel::Error), std::vector<std::string>{}) << name;
  return run;
}

// Seconds from standing to 100 km/h at full throttle; 99 when it never gets there.
float zeroToHundred(const std::string& name) {
  engine::World w(registry());
  loadFlat(w);
  auto t = w.assets().findTemplate(name);
  engine::SceneObject* o = t ? w.instantiate(*t, engine::Vec3{}, engine::Quat{}) : nullptr;
  auto* v = o ? o->componentInChildren<engine::VehicleController>() : nullptr;
  EXPECT_NE(v, nullptr) << name;
  if (!v) return 99;
  w.stepSeconds(1, 0.02f);
  w.input().pressKey(engine::Key::W);
  for (int i = 1; i <= 1000; ++i) {
    w.step(0.02f);
    if (v->forwardSpeedMps() >= 100 / 3.6f) return static_cast<float>(i) * 0.02f;
  }
  return 99;
}

TEST(PlayerVehicles, TheFastCarsPutTheirPowerDownByTheirWeightDriveAndTyres) {
  // Cars of 600 hp and more are limited by their tyres off the line: their weight, driven wheels and grip
  // tell them apart.
  struct Case {
    const char* name;
    float fastest, slowest;  // seconds to 100 km/h
  };
  const Case cases[] = {{"SF90", 2.5f, 3.6f}, {"Veyron", 2.5f, 3.6f}, {"Huracan", 2.8f, 4.0f},
                        {"R8", 3.0f, 4.4f},   {"F90", 3.0f, 4.4f},    {"RS6", 3.0f, 4.5f},
                        {"Urus", 3.0f, 4.5f}, {"Senna", 3.0f, 6.5f},  {"C7", 3.0f, 7.0f}};
  std::map<std::string, float> times;
  for (const auto& k : cases) {
    float s = zeroToHundred(k.name);
    times[k.name] = s;
    EXPECT_GE(s, k.fastest) << k.name;
    EXPECT_LE(s, k.slowest) << k.name;
  }
  // On four driven wheels the light hypercars are quickest and the heavy cars slower; the rear-driven cars
  // of the same power spin their wheels longer.
  EXPECT_LT(times["SF90"], times["Huracan"]);
  EXPECT_LT(times["Veyron"], times["Urus"]);
  EXPECT_LT(times["Huracan"], times["Urus"]);
  EXPECT_LT(times["SF90"], times["Senna"]);
  EXPECT_LT(times["Huracan"], times["C7"]);
  auto [least, most] =
      std::minmax_element(times.begin(), times.end(), [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_GT(most->second - least->second, 1.0f) << "the fast cars differ";
}

TEST(PlayerVehicles, EachStandsOnItsWheelsTheBikesRideUprightAndEachHasItsOwnPace) {
  std::vector<float> speed(game::kVehicleCount);
  for (int i = 0; i < game::kVehicleCount; ++i) {
    std::string name(game::kVehicleNames[static_cast<size_t>(i)]);
    SCOPED_TRACE(name);
    Drive r = drive(name);
    EXPECT_EQ(r.wheelsOnGround, game::isMotorcycle(i) ? 2 : 4);
    EXPECT_GT(r.leastUpright, game::isMotorcycle(i) ? 0.98f : 0.95f) << "upright while driven";
    EXPECT_GT(r.speed, 8.0f);
    speed[static_cast<size_t>(i)] = r.speed;
  }
  // The manifest's weakest car and its strongest do not drive alike (a tall car's body no longer drags on
  // the road either).
  auto at = [&](const char* name) {
    for (int i = 0; i < game::kVehicleCount; ++i)
      if (game::kVehicleNames[static_cast<size_t>(i)] == std::string_view(name))
        return speed[static_cast<size_t>(i)];
    return 0.0f;
  };
  EXPECT_GT(at("Veyron"), at("AR155") + 8.0f);
}

}  // namespace
