// The generated vehicle models and cities against what the rest of the game relies on: the same parameters
// give the same bytes, every vehicle has its wheel objects and a body material under the name the paint
// screens look for, and every map has road under its spawn points and bays and no building on a road. Also
// the scene rules the components rely on: one paint editor at a time, and the race reward on the win panel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/city_generator.h"
#include "content/content_build.h"
#include "content/content_generators.h"
#include "engine/math.h"
#include "game/garage/vehicle_catalogue.h"
#include "support/test_support.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(CITYDRIVE_SOURCE_DIR) / "content";

// The showroom painter's table of body material names, in vehicle-index order.
const char* const kPaintNames[] = {
    "AR155color", "SciroccoColor", "TTRScolor",     "M3color",      "M6Color",   "S63color",
    "F82color",   "CherokeeColor", "PanameraColor", "F90color",     "F40Color",  "M4color",
    "C7color",    "cClassColor",   "RS6color",      "gClassColor",  "RS7",       "UrusColor",
    "S600color",  "GT3RScolor",    "R8color",       "HuracanColor", "SF90color", "VeyronColor",
    "SennaColor", "R1color",       "DiavelColor",   "H2Rcolor",     "RS5color"};

json vehicles() {
  json v = json::parse(testing_support::readFile(kContent / "vehicles.json")).at("vehicles");
  for (size_t i = 0; i < v.size(); ++i) v[i]["index"] = static_cast<int>(i);
  return v;
}

// A content file expanded as the build expands it.
json expanded(const fs::path& file, content::ContentGenerators& generators) {
  std::vector<std::string> errors;
  json doc = content::expandContent(json::parse(testing_support::readFile(file)), vehicles(), generators,
                                    file.string(), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return doc;
}

const json* child(const json& object, const std::string& name) {
  if (!object.contains("children")) return nullptr;
  for (auto& c : object["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

std::string firstMaterial(const json& object) {
  for (auto& c : object.value("components", json::array()))
    if (c.value("type", "") == "MeshRenderer" && !c.value("materials", json::array()).empty())
      return c["materials"][0];
  return "";
}

// The vehicle's visual children as the driving scene and the paint screens find them.
void expectModel(const json& vehicle, int index) {
  SCOPED_TRACE(vehicle.value("name", "?"));
  const json* body = child(vehicle, "Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(firstMaterial(*body), kPaintNames[index]);
  std::vector<std::string> wheels =
      game::isMotorcycle(index) ? std::vector<std::string>{"WheelF", "WheelR"}
                                : std::vector<std::string>{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (auto& w : wheels) {
    const json* wheel = child(vehicle, w);
    ASSERT_NE(wheel, nullptr) << w;
    // The wheel is drawn by the kit's wheel sets, the first of them on.
    const json* stock = child(*wheel, "Wheels0");
    ASSERT_NE(stock, nullptr) << w;
    EXPECT_FALSE(firstMaterial(*stock).empty()) << w << " is not drawn";
    EXPECT_TRUE(stock->value("active", true)) << w;
    // The wheel object sits at the wheel's centre: its height is its radius.
    EXPECT_GT(wheel->at("position")[1].get<double>(), 0.25) << w;
  }
  for (const char* other : {"WheelFL", "WheelF"})
    if (std::find(wheels.begin(), wheels.end(), other) == wheels.end()) {
      EXPECT_EQ(child(vehicle, other), nullptr) << "a wheel of the other kind of vehicle";
    }
  const json* tuning = child(vehicle, "Tuning");
  ASSERT_NE(tuning, nullptr);
  // Every attach point holds its category's parts, only the first switched on; painted parts take the body's
  // paint, so that a kit is painted with the car.
  for (const char* point : {"FrontBumper", "RearBumper", "SideSkirt", "Hood", "Roof", "Spoiler"}) {
    const json* at = child(*tuning, point);
    ASSERT_NE(at, nullptr) << point;
    ASSERT_GE(at->value("children", json::array()).size(), 2u) << point;
    for (size_t p = 0; p < at->at("children").size(); ++p) {
      const json& part = at->at("children")[p];
      EXPECT_EQ(part.value("name", ""), point + std::to_string(p));
      EXPECT_EQ(part.value("active", true), p == 0) << point << p;
      std::string material = firstMaterial(part);
      if (!material.empty()) {
        EXPECT_EQ(material, kPaintNames[index]) << point << p;
      }
    }
  }
}

}  // namespace

TEST(GeneratedContent, TheSameParametersGiveTheSameBytesAndAnotherSeedAnotherCity) {
  content::CityParams p;
  p.scene = "Test";
  p.seed = 7;
  p.roadsX = {0, 30};
  p.roadsZ = {-20};
  auto bytes = [](const content::City& c) {
    std::string all = c.object.dump();
    for (auto& m : c.meshes) all += engine::encodeMesh(m);
    return all;
  };
  std::string first = bytes(content::generateCity(p));
  EXPECT_EQ(bytes(content::generateCity(p)), first);
  p.seed = 8;
  EXPECT_NE(bytes(content::generateCity(p)), first);

  // Every generated entry of the real content, made twice: the bundles a player downloads do not change
  // unless the content does.
  auto made = [] {
    content::ContentGenerators generators(vehicles());
    expanded(kContent / "bundles/scene/scenes/Maps.scenes.in", generators);
    expanded(kContent / "bundles/vehicles/templates/PlayerVehicles.templates.in", generators);
    return generators.entries();
  };
  auto once = made();
  EXPECT_GT(once.at("scene").size(), 10u);
  EXPECT_GT(once.at("vehicles").size(), 3u * game::kVehicleNames.size());
  EXPECT_TRUE(once == made());
}

TEST(GeneratedContent, EveryVehicleHasItsWheelsAndTheBodyMaterialThePaintScreensName) {
  content::ContentGenerators generators(vehicles());
  json templates = expanded(kContent / "bundles/vehicles/templates/PlayerVehicles.templates.in", generators);
  json menu = expanded(kContent / "bundles/scene/scenes/MainMenu.scene.in", generators);
  const json* showroom = nullptr;
  for (auto& o : menu["objects"])
    if (o.value("name", "") == "Showroom") showroom = child(o, "Vehicles");
  ASSERT_NE(showroom, nullptr);

  json manifest = vehicles();
  ASSERT_EQ(manifest.size(), game::kVehicleNames.size());
  for (int i = 0; i < game::kVehicleCount; ++i) {
    std::string name(game::kVehicleNames[static_cast<size_t>(i)]);
    const json* driven = nullptr;
    for (auto& t : templates["templates"])
      if (t.value("name", "") == name) driven = &t;
    ASSERT_NE(driven, nullptr) << name;
    expectModel(*driven, i);
    const json* shown = child(*showroom, name);
    ASSERT_NE(shown, nullptr) << name;
    expectModel(*shown, i);

    // The paint material carries the manifest's colour until the player paints it.
    auto& entries = generators.entries().at("vehicles");
    auto material = entries.find(std::string("materials/") + kPaintNames[i] + ".material");
    ASSERT_NE(material, entries.end()) << name;
    EXPECT_EQ(json::parse(material->second).at("color"), manifest[static_cast<size_t>(i)].at("bodyColor"))
        << name;
  }
}

TEST(GeneratedContent, EveryMapHasRoadUnderItsSpawnPointsAndBaysAndNoBuildingOnARoad) {
  content::ContentGenerators generators(vehicles());
  json maps = expanded(kContent / "bundles/scene/scenes/Maps.scenes.in", generators);
  ASSERT_GE(maps["scenes"].size(), 3u) << "the day, cloudy and night maps at least";
  for (auto& scene : maps["scenes"]) {
    std::string name = scene.at("name");
    SCOPED_TRACE(name);
    ASSERT_TRUE(generators.cities().count(name));
    const content::CityLayout& city = generators.cities().at(name);
    int checked = 0;
    std::function<void(const json&, engine::Vec3)> visit = [&](const json& o, engine::Vec3 parent) {
      engine::Vec3 at = parent;
      if (o.contains("position")) at += {o["position"][0].get<float>(), 0, o["position"][2].get<float>()};
      std::string n = o.value("name", "");
      if (n == "Spawn" || n == "SpawnPoint") {
        EXPECT_TRUE(city.onRoad(at.x, at.z)) << n << " at " << at.x << ", " << at.z;
        ++checked;
      }
      if (n == "Bay") {
        // The whole bay, a car's length along its heading, lies on the road.
        float yaw = o.contains("rotation") ? o["rotation"][1].get<float>() * engine::kDegToRad : 0;
        for (float ax : {-1.5f, 1.5f})
          for (float az : {-3.0f, 3.0f}) {
            float x = at.x + ax * std::cos(yaw) + az * std::sin(yaw),
                  z = at.z - ax * std::sin(yaw) + az * std::cos(yaw);
            EXPECT_TRUE(city.onRoad(x, z)) << "bay corner at " << x << ", " << z;
          }
        ++checked;
      }
      for (auto& c : o.value("children", json::array())) visit(c, at);
    };
    for (auto& o : scene["objects"]) visit(o, {});
    EXPECT_GE(checked, 16) << "the free-roam spawn point and the fifteen parking levels";
    ASSERT_FALSE(city.buildings.empty());
    for (auto& b : city.buildings)
      for (auto& r : city.roads) ASSERT_FALSE(b.overlaps(r)) << "a building at " << b.x0 << ", " << b.z0;
  }
}

namespace {

// Calls visit(path, object) for every object of a scene, parents first.
void eachObject(const json& scene, const std::function<void(const std::string&, const json&)>& visit) {
  std::function<void(const json&, const std::string&)> walk = [&](const json& o, const std::string& parent) {
    std::string path = parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
    visit(path, o);
    for (auto& c : o.value("children", json::array())) walk(c, path);
  };
  for (auto& o : scene.at("objects")) walk(o, "");
}

// The click lists of an object's buttons.
std::vector<json> clickLists(const json& object) {
  std::vector<json> lists;
  for (auto& c : object.value("components", json::array()))
    if (c.value("type", "") == "Button" && c.contains("onClick")) lists.push_back(c["onClick"]);
  return lists;
}

}  // namespace

TEST(ShippedScenes, NoButtonLeavesBothPaintEditorsOn) {
  // Both write the body materials every frame, and the kit editor turns a never-edited one black.
  const std::string picker = "Canvas/GarageScreens/PaintUI", kit = "Canvas/GarageScreens/KitPaintUI";
  content::ContentGenerators generators(vehicles());
  json menu = expanded(kContent / "bundles/scene/scenes/MainMenu.scene.in", generators);
  int opening = 0;
  eachObject(menu, [&](const std::string& path, const json& o) {
    if (path == picker || path == kit) {
      EXPECT_FALSE(o.value("active", true)) << path << " starts on";
    }
    for (const json& clicks : clickLists(o)) {
      // The last switch of a screen in one click list is what stays.
      std::map<std::string, bool> on;
      for (auto& call : clicks)
        if (call.value("method", "") == "SetActive" && call.contains("arg") && call["arg"].is_boolean())
          on[call.value("target", "")] = call["arg"].get<bool>();
      for (const auto& [shown, other] : {std::pair{picker, kit}, std::pair{kit, picker}}) {
        if (on.count(shown) && on[shown]) {
          ++opening;
          EXPECT_TRUE(on.count(other) && !on[other]) << path << " opens " << shown << " beside " << other;
        }
      }
    }
  });
  EXPECT_GE(opening, 2) << "the toolbar opens each editor";
}

TEST(ShippedScenes, TheRaceRewardIsCollectedOnlyFromTheWinPanel) {
  content::ContentGenerators generators(vehicles());
  json maps = expanded(kContent / "bundles/scene/scenes/Maps.scenes.in", generators);
  int rewards = 0;
  for (auto& scene : maps["scenes"]) {
    SCOPED_TRACE(scene.value("name", "?"));
    eachObject(scene, [&](const std::string& path, const json& o) {
      for (const json& clicks : clickLists(o))
        for (auto& call : clicks)
          if (call.value("method", "") == "GetReward") {
            ++rewards;
            EXPECT_NE(path.find("/Win/"), std::string::npos) << path;
          }
    });
  }
  EXPECT_GE(rewards, 1) << "a race map pays from its win panel";
}

// Maps made from one city request share its meshes: the second map's renderers name the first map's
// entries, and a map of another seed brings its own buildings.
TEST(GeneratedContent, MapsOfOneSeedShareTheirCityMeshes) {
  content::ContentGenerators generators(json::array());
  std::vector<std::string> errors;
  auto city = [&](const char* scene, unsigned seed) {
    json request = {
        {"$generate", "city"}, {"scene", scene}, {"seed", seed}, {"roadsX", {0, 30}}, {"roadsZ", {-20}}};
    return generators.generate(request, "test", errors);
  };
  auto meshesNamed = [](const json& objects) {
    std::vector<std::string> names;
    std::function<void(const json&)> walk = [&](const json& o) {
      for (auto& c : o.value("components", json::array()))
        if (c.contains("mesh")) names.push_back(c["mesh"]);
      for (auto& child : o.value("children", json::array())) walk(child);
    };
    for (auto& o : objects) walk(o);
    return names;
  };
  std::vector<std::string> first = meshesNamed(city("A", 7));
  size_t entries = generators.entries().at("scene").size();
  std::vector<std::string> second = meshesNamed(city("B", 7));
  std::vector<std::string> other = meshesNamed(city("C", 8));
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(second, first);
  // Another seed makes other buildings; what comes out the same (the open ground, say) is still shared.
  const auto& scene = generators.entries().at("scene");
  size_t own = 0;
  for (auto& name : other) {
    EXPECT_TRUE(scene.count("meshes/" + name + ".mesh")) << name;
    own += name.starts_with("C_") ? 1 : 0;
  }
  EXPECT_GT(own, other.size() / 2);
  EXPECT_EQ(scene.size(), entries + own);
}
