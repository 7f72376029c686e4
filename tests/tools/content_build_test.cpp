/*
 * Writes small content trees into temporary directories, builds them and checks the bundles or the
 * error texts that come out. Valid trees are read back through services::Bundle to see what the
 * $for lists expanded to; bad ones must fail with exactly one error that names the place. The
 * vehicle table check is also called directly, on scenes made in memory. The expected vehicle
 * lists come from game::kVehicleNames, so their order and length matter throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_build.h"
#include "game/garage/vehicle_catalogue.h"
#include "services/bundles/bundle.h"
#include "support/test_support.h"

using nlohmann::json;

namespace {

// One row per vehicle in catalogue order, which makes it the valid table that the failing cases
// are derived from.
json catalogueTable() {
  json rows = json::array();
  for (auto n : game::kVehicleNames) rows.push_back({{"CarName", std::string(n)}});
  return rows;
}

// A list of pairs that start with a string becomes a JSON object, so the extra braces around one
// make "objects" and "components" arrays of a single element. The names used here come back in the
// expected errors as "Garage: Tuning.Cars".
json sceneWith(const json& rows) {
  return {{"format", 1},
          {"objects", {{{"name", "Garage"}, {"components", {{{"type", "Tuning"}, {"Cars", rows}}}}}}}};
}

// Names the component and field that hold a per-vehicle list, and the key in each row that carries
// the vehicle's name.
const json kTables = json::parse(R"([{"component": "Tuning", "field": "Cars", "name": "CarName"}])");

}  // namespace

TEST(ContentBuild, PerVehicleTablesMustFollowTheCatalogue) {
  json short28 = catalogueTable();
  // Dropping the last row leaves the others matching their vehicles, so only the count is wrong:
  // 28 against 29.
  short28.erase(short28.end() - 1);
  json misspelled = catalogueTable();
  // The count stays right and only row 3, counted from zero, differs from the catalogue's 'M3'.
  misspelled[3]["CarName"] = "M-3";
  struct Case {
    const char* name;
    json rows;
    std::string expected;
  };
  const Case cases[] = {
      {"the catalogue itself", catalogueTable(), ""},
      {"28 entries", short28, "f: Garage: Tuning.Cars: 28 entries, but the catalogue has 29 vehicles"},
      {"a misspelled name", misspelled, "f: Garage: Tuning.Cars: entry 3 is 'M-3', but vehicle 3 is 'M3'"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    content::checkVehicleTables(sceneWith(c.rows), kTables, "f", errors);
    if (c.expected.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      // Asserted rather than expected, because the next line reads errors[0].
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.expected);
    }
  }
}

TEST(ContentBuild, ExpandsPerVehicleListsAndRefusesBadContentWithoutWritingBundles) {
  testing_support::TempDir dir;
  namespace fs = std::filesystem;
  auto content = dir.path() / "content";
  fs::create_directories(content / "bundles" / "scene" / "scenes");
  json vehicles = json::array();
  for (auto n : game::kVehicleNames) vehicles.push_back({{"name", std::string(n)}, {"price", 1000}});
  testing_support::writeFile(content / "vehicles.json", json{{"format", 1}, {"vehicles", vehicles}}.dump());
  // The $for entry stands for one child per vehicle in the manifest. Its position mixes the
  // placeholder "${index}", written as a string, with plain numbers.
  testing_support::writeFile(content / "bundles" / "scene" / "scenes" / "Show.scene.in", R"({"format": 1,
    "objects": [{"name": "Showroom", "children": [
      {"$for": "vehicles", "$item": {"name": "${name}", "tag": "Player", "position": ["${index}", 0, 0]}}]}]})");
  auto out = dir.path() / "out";
  std::vector<std::string> errors;
  // The streamed text is evaluated only when the assertion fails, so errors.front() is not called
  // on the empty list of a successful build.
  ASSERT_TRUE(content::buildContent({content.string(), out.string()}, errors)) << errors.front();
  EXPECT_TRUE(fs::exists(out / "sceneBundle"));
  EXPECT_TRUE(fs::exists(out / "vehiclesBundlePath"));

  // A scene with a dangling reference is refused and nothing is written.
  testing_support::writeFile(content / "bundles" / "scene" / "scenes" / "Bad.scene",
                             R"({"format": 1, "objects": [{"name": "A", "components": [
                                 {"type": "Button", "onClick": [{"target": "Nope", "component": "X", "method": "Y"}]}]}]})");
  // A directory of its own, since the first build left a sceneBundle in the other one and its
  // absence could not be checked there. Show.scene.in is still in the tree, so a single bad scene
  // must hold back the good one as well.
  auto out2 = dir.path() / "out2";
  errors.clear();
  EXPECT_FALSE(content::buildContent({content.string(), out2.string()}, errors));
  ASSERT_EQ(errors.size(), 1u);
  // The text leads to the spot: file, object, component and field, then the index of the click
  // entry.
  EXPECT_NE(errors[0].find("scenes/Bad.scene: A: Button.onClick: [0]: no object at path 'Nope'"),
            std::string::npos)
      << errors[0];
  EXPECT_FALSE(fs::exists(out2 / "sceneBundle"));
}

TEST(ContentBuild, ATemplateListBecomesOneTemplatePerEntry) {
  testing_support::TempDir dir;
  namespace fs = std::filesystem;
  auto content = dir.path() / "content";
  fs::create_directories(content / "bundles" / "vehicles" / "templates");
  json vehicles = json::array();
  for (auto n : game::kVehicleNames) vehicles.push_back({{"name", std::string(n)}});
  testing_support::writeFile(content / "vehicles.json", json{{"format", 1}, {"vehicles", vehicles}}.dump());
  auto list = content / "bundles" / "vehicles" / "templates" / "Fleet.templates.in";
  testing_support::writeFile(list, R"({"format": 1, "templates": [
    {"$for": "vehicles", "$item": {"name": "${name}", "tag": "Player", "components": [{"type": "RigidBody"}]}}]})");
  auto out = dir.path() / "out";
  std::vector<std::string> errors;
  ASSERT_TRUE(content::buildContent({content.string(), out.string()}, errors)) << errors.front();
  auto read = services::Bundle::readFile((out / "vehiclesBundlePath").string());
  ASSERT_TRUE(read.bundle) << read.error;
  // The list is only a source: its entries are in the bundle under their own names, and the list
  // itself is not.
  EXPECT_FALSE(read.bundle->read("templates/Fleet.templates"));
  for (auto n : game::kVehicleNames) {
    auto text = read.bundle->read("templates/" + std::string(n) + ".template");
    ASSERT_TRUE(text) << n;
    EXPECT_EQ(json::parse(*text)["root"]["name"], std::string(n));
  }

  // Two entries under one name would overwrite each other: refused.
  testing_support::writeFile(list, R"({"format": 1, "templates": [{"name": "A"}, {"name": "A"}]})");
  errors.clear();
  // These names are written out without a $for, so the check applies to plain entries too. The
  // list file was overwritten, which leaves the duplicate as the only error.
  EXPECT_FALSE(content::buildContent({content.string(), (dir.path() / "out2").string()}, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("every template needs a name of its own ('A')"), std::string::npos) << errors[0];
}

TEST(ContentBuild, ASceneListExpandsItsOwnRecordsAndLeavesInnerVehicleListsToTheManifest) {
  testing_support::TempDir dir;
  namespace fs = std::filesystem;
  auto content = dir.path() / "content";
  fs::create_directories(content / "bundles" / "scene" / "scenes");
  json vehicles = json::array();
  for (auto n : game::kVehicleNames) vehicles.push_back({{"name", std::string(n)}});
  testing_support::writeFile(content / "vehicles.json", json{{"format", 1}, {"vehicles", vehicles}}.dump());
  // Two lists are nested here. The outer $for carries its own records, which fill ${scene} and
  // ${label}; the inner one names the manifest's vehicles, so its ${name} must be left alone while
  // the outer list expands.
  testing_support::writeFile(content / "bundles" / "scene" / "scenes" / "Maps.scenes.in", R"({"format": 1,
    "scenes": [{"$for": [{"scene": "Day", "label": "Sunny"}, {"scene": "Night", "label": "Dark"}],
                "$item": {"name": "${scene}", "objects": [
                  {"name": "Title", "components": [{"type": "Label", "text": "${label} map"}]},
                  {"name": "Garage", "children": [{"$for": "vehicles", "$item": {"name": "${name}"}}]}]}}]})");
  auto out = dir.path() / "out";
  std::vector<std::string> errors;
  ASSERT_TRUE(content::buildContent({content.string(), out.string()}, errors)) << errors.front();
  auto read = services::Bundle::readFile((out / "sceneBundle").string());
  ASSERT_TRUE(read.bundle) << read.error;
  EXPECT_FALSE(read.bundle->read("scenes/Maps.scenes"));
  struct Case {
    const char* scene;
    const char* title;
  };
  for (auto c : {Case{"Day", "Sunny map"}, Case{"Night", "Dark map"}}) {
    SCOPED_TRACE(c.scene);
    auto text = read.bundle->read(std::string("scenes/") + c.scene + ".scene");
    ASSERT_TRUE(text);
    json doc = json::parse(*text);
    EXPECT_EQ(doc["objects"][0]["components"][0]["text"], c.title);
    // The objects keep the order of the source: Title is 0 and Garage is 1.
    const json& garage = doc["objects"][1]["children"];
    ASSERT_EQ(garage.size(), game::kVehicleNames.size());
    // Entry 3 is the M3, as in the catalogue, so the inner list was filled from the manifest in
    // its order, once for each scene.
    EXPECT_EQ(garage[3]["name"], "M3");
  }
}
