/*
 * Opens small JSON scenes in headless worlds and checks how the components that prepare a drive
 * react to stored preferences: which objects are switched on, which vehicle is placed or handed to
 * the dashboard, what is paid and which map opens. Preferences and content go in before the scene
 * opens, because the components read them as they start, and a looped case gets a world of its own
 * so that no stored value carries over. The RemotePrefabLoader tests add real bundle files and a
 * registry that opens them on another thread, so they play frames until a condition holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "engine/render.h"
#include "engine/vehicle_changer.h"
#include "game/driving/car_spawner_old.h"
#include "game/driving/global_lighting_manager.h"
#include "game/driving/prefs_loader.h"
#include "game/driving/remote_prefab_loader.h"
#include "game/driving/selected_vehicle_assigner.h"
#include "game/driving/trucks_assigner.h"
#include "game/driving/veh_detector.h"
#include "game/game_fixture.h"
#include "services/bundles/bundle_registry.h"
#include "services/bundles/bundle_writer.h"
#include "support/test_support.h"

namespace {

// Reads the object's own switch and ignores its parents. The lookup goes by path because the
// object asked about may well be switched off.
bool on(gametest::GameWorld& w, const char* path) {
  return w->findByPath(path)->activeSelf();
}

TEST(ModeSwitches, ManagersAndTheFreeRoamSpawnFollowTheStoredModes) {
  struct Case {
    int parking, transport;
    bool parkingOn, transportOn, spawnOn;       // LevelsActivator
    bool detParkingOn, detTransportOn, depsOn;  // VehDetector
  };
  // The two components read the modes differently. Parking mode 2 switches the parking manager on
  // for LevelsActivator, which accepts a value other than 0, but not for VehDetector, which wants
  // exactly 1. CarDeps stays off there too, since it needs both modes at 0.
  const Case cases[] = {
      {0, 0, false, false, true, false, false, true},  {1, 0, true, false, false, true, false, false},
      {0, 1, false, true, false, false, true, false},  {1, 1, true, true, false, true, true, false},
      {2, 0, true, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("parking " + std::to_string(c.parking) + ", transport " + std::to_string(c.transport));
    gametest::GameWorld w;
    w.prefs().setInt("ParkingMode", c.parking);
    w.prefs().setInt("TransportMode", c.transport);
    // The objects of LevelsActivator start switched on and those of VehDetector start switched
    // off, so both directions of switching are seen: the first component has to turn things off,
    // the second has to turn them on.
    w.open("Map", R"({"format": 1, "objects": [
      {"name": "Parking"}, {"name": "Transport"}, {"name": "Spawn"},
      {"name": "DetParking", "active": false}, {"name": "DetTransport", "active": false},
      {"name": "Deps", "active": false},
      {"name": "Switches", "components": [
        {"type": "LevelsActivator", "ParkingManagerObj": "Parking", "TransportManagerObj": "Transport",
         "SpawnPoint": "Spawn"},
        {"type": "VehDetector", "CarDeps": "Deps", "TransportManager": "DetTransport",
         "ParkingManager": "DetParking"}]}]})");
    EXPECT_EQ(on(w, "Parking"), c.parkingOn);
    EXPECT_EQ(on(w, "Transport"), c.transportOn);
    EXPECT_EQ(on(w, "Spawn"), c.spawnOn);
    EXPECT_EQ(on(w, "DetParking"), c.detParkingOn);
    EXPECT_EQ(on(w, "DetTransport"), c.detTransportOn);
    EXPECT_EQ(on(w, "Deps"), c.depsOn);

    w->findActive("Switches")->component<game::VehDetector>()->UnloadDataOnQuit();
    // The default of -1 tells a stored 0 from a key that was removed; a default of 0 would let
    // both pass.
    EXPECT_EQ(w.prefs().getInt("ParkingMode", -1), 0);
    EXPECT_EQ(w.prefs().getInt("TransportMode", -1), 0);
    EXPECT_EQ(w.prefs().getString("LSdirection"), "ToMainMenu");
  }
}

TEST(ModeSwitches, TheFreeRoamSpawnStaysEmptyInParkingMode) {
  gametest::GameWorld w;
  // The template is complete and the stored index 0 has an entry in Cars, so the switched-off
  // spawn point is the one thing that keeps the vehicle away.
  w.content->put("templates/Car.template",
                 R"({"format": 1, "root": {"name": "Car", "tag": "Player", "components": [
                   {"type": "RigidBody"}, {"type": "VehicleController"}]}})");
  w.prefs().setInt("ParkingMode", 1);
  w.prefs().setInt("CarSelected", 0);
  // The assigner sits under Spawn and is listed before LevelsActivator. The count of 0 therefore
  // holds only if the spawn point goes off before the assigner gets to place its vehicle.
  w.open("Map", R"({"format": 1, "objects": [
    {"name": "Spawn", "children": [{"name": "Assigner", "components": [
      {"type": "VehicleAssigner", "Cars": ["Car"]}]}]},
    {"name": "Switches", "components": [{"type": "LevelsActivator", "SpawnPoint": "Spawn"}]}]})");
  EXPECT_EQ(w->findComponents<engine::VehicleController>(true).size(), 0u);
}

TEST(VehicleAssigner, ATemplateThatDoesNotBuildLeavesTheSceneWithoutAVehicle) {
  gametest::GameWorld w;
  // A number where MeshRenderer expects a text makes the build fail partway, after the object has
  // already been named.
  w.content->put("templates/Car.template", R"({"format": 1, "root": {"name": "Car", "components": [
                   {"type": "MeshRenderer", "mesh": 42}]}})");
  w.open("Map", R"({"format": 1, "objects": [
    {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
    {"name": "Spawn", "components": [{"type": "VehicleAssigner", "DashController": "Dashboard", "Cars": ["Car"]}]}]})");
  w->stepFrames(2, 1.0f / 60);
  // The list holds a single entry although further frames were played, so the assigner does not
  // try again each frame. The text leads from the source name "test", set by GameWorld, through
  // the template and the object to the field.
  EXPECT_EQ(w->log().texts(engine::LogLevel::Error),
            std::vector<std::string>{
                "test:templates/Car.template: Car: MeshRenderer.mesh: expected a text, found a number"});
  EXPECT_TRUE(w->findComponents<engine::MeshRenderer>(true).empty());
  EXPECT_EQ(w->findActive("Dashboard")->component<engine::DashboardController>()->vehicle.get(), nullptr);
}

TEST(VehicleAssigner, SpawnsTheStoredVehicleOrReportsAMissingTemplate) {
  // 40 lies outside the catalogue and reads as vehicle 0.
  for (int stored : {1, 2, 40}) {
    gametest::GameWorld w;
    // The body is kinematic so that gravity does not move the vehicle in the frames played while
    // the scene opens; the exact position check below depends on that.
    w.content->put("templates/Car.template",
                   R"({"format": 1, "root": {"name": "Car", "position": [0, 0, 3], "components": [
                     {"type": "RigidBody", "isKinematic": true}, {"type": "VehicleController"}]}})");
    w.prefs().setInt("CarSelected", stored);
    w.open("Map", R"({"format": 1, "objects": [
      {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
      {"name": "Spawn", "position": [10, 0, 0], "components": [
        {"type": "VehicleAssigner", "DashController": "Dashboard", "Cars": ["Car", "Car"]}]}]})");
    auto cars = w->findComponents<engine::VehicleController>();
    auto* dash = w->findActive("Dashboard")->component<engine::DashboardController>();
    // Cars has entries for 0 and 1. Index 2 is inside the catalogue, so it is not turned into 0 as
    // 40 is, and the lookup finds no template for it.
    if (stored != 2) {
      ASSERT_EQ(cars.size(), 1u);
      // The template's own position counts as an offset from the spawn point: [10, 0, 0] plus [0,
      // 0, 3] gives [10, 0, 3].
      EXPECT_EQ(cars[0]->object().position(), (engine::Vec3{10, 0, 3}));
      EXPECT_EQ(dash->vehicle.get(), cars[0]);
    } else {
      EXPECT_TRUE(cars.empty());
      EXPECT_EQ(dash->vehicle.get(), nullptr);
      EXPECT_TRUE(
          w->log().contains("VehicleAssigner on 'Spawn' has no vehicle template for vehicle index 2."));
    }
  }
}

TEST(SelectedVehicleAssigner, TakesTheFirstSwitchedOnVehicleOrLeavesTheStoredIndex) {
  // `index` is what the changer must hold afterwards. With a vehicle switched on, the stored 2
  // gives way to 1, the place of that vehicle in the changer's list.
  struct Case {
    bool anyOn;
    int stored, index;
  };
  // A stored index outside the catalogue reads as 0.
  for (const Case c : {Case{true, 2, 1}, Case{false, 2, 2}, Case{false, 40, 0}, Case{false, -3, 0}}) {
    SCOPED_TRACE(c.stored);
    const bool anyOn = c.anyOn;
    gametest::GameWorld w;
    w.prefs().setInt("CarSelected", c.stored);
    std::string second = anyOn ? "true" : "false";
    // B is switched on while its parent is off, so it is not active in the scene. It must still be
    // found at index 1, which means the assigner looks at the vehicle's own switch.
    w.open("Map", R"({"format": 1, "objects": [
      {"name": "A", "active": false, "components": [{"type": "VehicleController"}]},
      {"name": "Parent", "active": false, "children": [
        {"name": "B", "active": )" +
                      second + R"(, "components": [{"type": "VehicleController"}]}]},
      {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
      {"name": "Changer", "components": [{"type": "VehicleChanger", "vehicles": ["A", "Parent/B"]}]},
      {"name": "Assigner", "components": [
        {"type": "SelectedVehicleAssigner", "DashController": "Dashboard", "VehicleChanger": "Changer"}]}]})");
    auto* changer = w->findActive("Changer")->component<engine::VehicleChanger>();
    auto* dash = w->findActive("Dashboard")->component<engine::DashboardController>();
    if (anyOn) {
      EXPECT_EQ(changer->currentIndex, 1);
      EXPECT_EQ(dash->vehicle.get(), changer->vehicles[1].get());
      EXPECT_TRUE(w->log().contains("Active vehicle found at index: 1"));
    } else {
      // A stored 2 is kept although the changer lists just two vehicles: the limit is the
      // catalogue, not the length of the list. Code that uses currentIndex on `vehicles` cannot
      // take it to be in range.
      EXPECT_EQ(changer->currentIndex, c.index);
      EXPECT_EQ(dash->vehicle.get(), nullptr);
      EXPECT_TRUE(w->log().lines().empty());
    }
  }
}

TEST(TrucksAssigner, KeepsTheDashboardAndTheChangerOnItsTruckEveryFrame) {
  gametest::GameWorld w;
  // The scene names the truck twice: currentActiveCar is the vehicle for the dashboard and
  // TruckNumber is its index in the changer's list. Both have to mean the same vehicle, here the
  // second entry, so index 1.
  w.open("Map", R"({"format": 1, "objects": [
    {"name": "Car", "components": [{"type": "VehicleController"}]},
    {"name": "Truck", "components": [{"type": "VehicleController"}]},
    {"name": "Dashboard", "components": [{"type": "DashboardController"}]},
    {"name": "Changer", "components": [{"type": "VehicleChanger", "vehicles": ["Car", "Truck"]}]},
    {"name": "Assigner", "components": [{"type": "TrucksAssigner", "DashController": "Dashboard",
      "VehicleChanger": "Changer", "currentActiveCar": "Truck", "TruckNumber": 1}]}]})");
  auto* dash = w->findActive("Dashboard")->component<engine::DashboardController>();
  auto* changer = w->findActive("Changer")->component<engine::VehicleChanger>();
  auto* truck = w->findActive("Truck")->component<engine::VehicleController>();
  w->step(1.0f / 60);
  EXPECT_EQ(dash->vehicle.get(), truck);
  EXPECT_EQ(changer->currentIndex, 1);
  // Whatever else moves them, the next frame puts them back.
  dash->setVehicle(w->findActive("Car")->component<engine::VehicleController>());
  changer->currentIndex = 0;
  w->step(1.0f / 60);
  EXPECT_EQ(dash->vehicle.get(), truck);
  EXPECT_EQ(changer->currentIndex, 1);
  EXPECT_TRUE(w->log().texts(engine::LogLevel::Error).empty());
}

TEST(PrefsLoader, StoredKeysSwitchTheirObjects) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> keys;
    bool police, post, race, probe;
  };
  // The keys left out of a case are not stored at all, which shows the defaults: post-processing
  // is on without its key, the other objects are off. A stored value counts as on only when it is
  // exactly 1, so 2 switches even post-processing off.
  const Case cases[] = {
      {"police 1", {{"Police", 1}}, true, true, false, false},
      {"police 2 is not on", {{"Police", 2}}, false, true, false, false},
      {"race", {{"Race", 1}}, false, true, true, false},
      {"reflection", {{"Reflection", 1}}, false, true, false, true},
      {"post-processing 0", {{"PostProcessing", 0}}, false, false, false, false},
      {"post-processing 2 is not on", {{"PostProcessing", 2}}, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gametest::GameWorld w;
    for (auto& [key, value] : c.keys) w.prefs().setInt(key, value);
    // All objects start switched off, so an expected true shows that PrefsLoader did the
    // switching. RaceAssets and RaceManager share the key "Race" and are compared with the same
    // field.
    w.open("Map", R"({"format": 1, "objects": [
      {"name": "Police", "active": false}, {"name": "Post", "active": false}, {"name": "Race", "active": false},
      {"name": "RaceManager", "active": false}, {"name": "Probe", "active": false},
      {"name": "Loader", "components": [{"type": "PrefsLoader", "PoliceContainer": "Police",
        "PostProccessingObject": "Post", "RaceAssets": "Race", "RaceManager": "RaceManager",
        "ReflectionProbe": "Probe"}]}]})");
    EXPECT_EQ(on(w, "Police"), c.police);
    EXPECT_EQ(on(w, "Post"), c.post);
    EXPECT_EQ(on(w, "Race"), c.race);
    EXPECT_EQ(on(w, "RaceManager"), c.race);
    EXPECT_EQ(on(w, "Probe"), c.probe);
  }
}

TEST(PrefsLoader, TheRaceRewardIsPaidOncePerVisit) {
  gametest::GameWorld w;
  // GetReward leads to the menu, so the world needs a scene of that name to open.
  w.content->put("scenes/MainMenu.scene", R"({"format": 1, "objects": []})");
  w.prefs().setInt("Difficulty", 1);
  w.prefs().setInt("Money", 100);
  w.open("Map", R"({"format": 1, "objects": [{"name": "Loader", "components": [{"type": "PrefsLoader"}]}]})");
  auto* loader = w->findActive("Loader")->component<game::PrefsLoader>();
  // Three presses while the menu loads.
  for (int i = 0; i < 3; ++i) loader->GetReward();
  // Difficulty 1 pays 2500, so 100 becomes 2600. Paying for each of the three presses would give
  // 7600.
  EXPECT_EQ(w.prefs().getInt("Money"), 2600);
  w->stepFrames(2, 1.0f / 60);
  EXPECT_EQ(w->activeSceneName(), "MainMenu");
  EXPECT_EQ(w.prefs().getInt("Money"), 2600);
}

TEST(PrefsLoader, SwitchesByItsKeysAndTheRaceRewardAddsToTheBalance) {
  struct Case {
    int difficulty;
    int money;
  };
  // Starting from 200, difficulty 0 adds 1000 and difficulty 2 adds 5000. Difficulty 3 adds
  // nothing, yet the menu still opens.
  const Case cases[] = {{0, 1200}, {2, 5200}, {3, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
    gametest::GameWorld w;
    w.content->put("scenes/MainMenu.scene", R"({"format": 1, "objects": []})");
    w.prefs().setInt("Difficulty", c.difficulty);
    w.prefs().setInt("Money", 200);
    // Police, Race and Probe start switched on here and Post starts off, the reverse of their
    // defaults. With no keys stored, PrefsLoader must therefore set each of them itself instead of
    // leaving the scene's state. The scene gives no RaceManager, which has to be accepted.
    w.open("Map", R"({"format": 1, "objects": [
      {"name": "Police"}, {"name": "Post", "active": false}, {"name": "Race"}, {"name": "Probe"},
      {"name": "Loader", "components": [{"type": "PrefsLoader", "PoliceContainer": "Police",
        "PostProccessingObject": "Post", "RaceAssets": "Race", "ReflectionProbe": "Probe"}]}]})");
    EXPECT_FALSE(on(w, "Police"));
    EXPECT_TRUE(on(w, "Post"));
    EXPECT_FALSE(on(w, "Race"));
    EXPECT_FALSE(on(w, "Probe"));
    w->findActive("Loader")->component<game::PrefsLoader>()->GetReward();
    EXPECT_EQ(w.prefs().getInt("Money"), c.money);
    w->stepFrames(2, 1.0f / 60);
    EXPECT_EQ(w->activeSceneName(), "MainMenu");
  }
}

TEST(CarSpawnerOld, SwitchesOnTheStoredVehicleSlot) {
  // In these cases an index up to 24 belongs to slot c(index + 1) and a higher one to b(index -
  // 24): 24 gives c25, 25 gives b1 and 27 gives b3.
  struct Case {
    int stored;
    const char* slot;  // nullptr: none
  };
  // Outside the catalogue reads as vehicle 0; the last vehicle has no slot here, which is reported.
  const Case cases[] = {{0, "c1"},     {24, "c25"}, {25, "b1"}, {27, "b3"},
                        {28, nullptr}, {-1, "c1"},  {40, "c1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    gametest::GameWorld w;
    w.prefs().setInt("CarSelected", c.stored);
    // Each object ends with a comma because the spawner follows it in the list, and each field
    // begins with one because it follows "type". The field and the object it points to share a
    // name.
    std::string objects, fields;
    for (const char* s : {"c1", "c25", "b1", "b3"}) {
      objects += std::string(R"({"name": ")") + s + R"(", "active": false},)";
      fields += std::string(R"(, ")") + s + R"(": ")" + s + "\"";
    }
    w.open("Map", R"({"format": 1, "objects": [)" + objects + R"(
      {"name": "Spawner", "components": [{"type": "CarSpawnerOld")" +
                      fields + "}]}]}");
    // The null check comes first, because building a std::string from a null pointer is undefined.
    // With no slot expected, the comparison wants every object to be off.
    for (const char* s : {"c1", "c25", "b1", "b3"})
      EXPECT_EQ(on(w, s), c.slot && std::string(c.slot) == s) << s;
    // The direction is stored even for index 28, where no vehicle is switched on.
    EXPECT_EQ(w.prefs().getString("LSdirection"), "ToMainMap");
    EXPECT_EQ(w->log().texts(engine::LogLevel::Error),
              c.stored == 28
                  ? std::vector<std::string>{"CarSpawnerOld on 'Spawner' has no slot for vehicle index 28 "
                                             "(RS5); no vehicle is switched on."}
                  : std::vector<std::string>{});
  }
}

// A game world with a bundle registry over a temporary directory. The member order matters: the
// world needs the directory's path and the registry needs the world's log, and destruction runs
// the other way round, so the registry goes before the world and the directory goes last.
struct PrefabWorld {
  testing_support::TempDir dir;
  gametest::GameWorld w{engine::WorldConfig{.dataDir = dir.str()}};
  services::BundleRegistry registry{w->log()};

  PrefabWorld() {
    // This hook makes the content of an opened bundle available to the world. Without it the
    // template and material names inside the bundles could not be found.
    registry.setOnOpened(
        [this](std::shared_ptr<const engine::AssetSource> b) { w->assets().addSource(std::move(b)); });
    w->provide<services::BundleRegistry>(&registry);
  }
  // The world holds a plain pointer to the registry, which is destroyed first. Shutting the world
  // down here ends its use of the registry while both still exist.
  ~PrefabWorld() { w->shutdown(); }
  std::string path(const char* file) const { return engine::Files::join(dir.str(), file); }
  void writeShaders() {
    // writeBundle returns something that tests as true on failure, hence ASSERT_FALSE. A failing
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_FALSE(services::writeBundle(path("shadersBundlePath"), services::BundleKind::Shaders,
                                       {{"shaders/Paint.shader", R"({"format": 1})"}}));
  }
  void writeVehicles() {
    // The template uses the material BikeBody, which in turn uses the shader Paint from the other
    // bundle, so the vehicle depends on both files. Its position [4, 0, 0] differs from the
    // positions the tests expect, which shows whether it is replaced.
    ASSERT_FALSE(services::writeBundle(
        path("vehiclesBundlePath"), services::BundleKind::Vehicles,
        {{"materials/BikeBody.material", R"({"format": 1, "shader": "Paint"})"},
         {"templates/Bike.template", R"({"format": 1, "root": {"name": "Bike", "position": [4, 0, 0],
           "components": [{"type": "MeshRenderer", "materials": ["BikeBody"]}]}})"}}));
  }
  // Plays frames until `done`, giving the registry's thread time to open the files; a few more frames
  // follow so that nothing else was still on its way.
  void settle(const std::function<bool()>& done) {
    // The limit keeps a condition that never comes true from hanging the run; the pauses alone
    // then add up to at least ten seconds. Running out is not reported here, so callers check the
    // outcome themselves.
    for (int i = 0; i < 10000 && !done(); ++i) {
      w->step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    w->stepFrames(5, 1.0f / 60);
  }
  std::vector<std::string> errors() { return w->log().texts(engine::LogLevel::Error); }
};

// The loader is switched on, so it places one Bike at spawnPosition by itself. The button object
// adds more through its reference to the loader.
constexpr const char* kPrefabScene = R"({"format": 1, "objects": [
  {"name": "Loader", "components": [{"type": "RemotePrefabLoader", "prefabName": "Bike",
   "spawnPosition": [1, 2, 3]}]},
  {"name": "Button", "components": [{"type": "VehSpawnerButton", "prefabLoader": "Loader"}]}]})";

TEST(RemotePrefabLoader, MissingBundleFilesAreReportedInOrder) {
  for (bool shaders : {false, true}) {
    SCOPED_TRACE(shaders ? "shader bundle present" : "no bundle");
    PrefabWorld p;
    if (shaders) p.writeShaders();
    p.w.open("Map", kPrefabScene);
    p.settle([&] { return !p.errors().empty(); });
    auto* loader = p.w->findActive("Loader")->component<game::RemotePrefabLoader>();
    // With no bundle at all, both files are absent but only the materials bundle is reported, so
    // the loader stops at the first file it cannot find. With the shader bundle present it gets
    // one step further, and that bundle stays open.
    std::string expected = shaders ? "Vehicle bundle not found at path: " + p.path("vehiclesBundlePath")
                                   : "Materials bundle not found at path: " + p.path("shadersBundlePath");
    EXPECT_EQ(p.errors(), std::vector<std::string>{expected});
    EXPECT_EQ(loader->loadedMaterialsBundle != nullptr, shaders);
    EXPECT_EQ(p.registry.openBundles().size(), shaders ? 1u : 0u);
  }
}

TEST(RemotePrefabLoader, PlacesTheNamedTemplateAndEachPressPlacesOneMoreAtTheOrigin) {
  PrefabWorld p;
  p.writeShaders();
  p.writeVehicles();
  p.w.open("Map", kPrefabScene);
  // Waiting for the success line covers both openings and the placement. If it does not come, the
  // assertion below prints the first error instead.
  p.settle([&] { return p.w->log().contains("Prefab 'Bike' with materials successfully instantiated."); });
  // The text after << is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(p.errors().empty()) << p.errors().front();
  EXPECT_TRUE(p.w->log().contains("Prefab 'Bike' with materials successfully instantiated."));
  // The search runs anew at each call, because every placement changes the result.
  auto bikes = [&] { return p.w->findComponents<engine::MeshRenderer>(); };
  ASSERT_EQ(bikes().size(), 1u);
  // The spawn position replaces the template's [4, 0, 0]; adding the two would give [5, 2, 3].
  EXPECT_EQ(bikes()[0]->object().position(), (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(bikes()[0]->material()->shader()->name, "Paint");

  auto* loader = p.w->findActive("Loader")->component<game::RemotePrefabLoader>();
  // The plain pointer serves for comparison only: the same handle after the presses means that the
  // bundle was not opened a second time.
  auto* handle = loader->loadedVehicleBundle.get();
  auto* button = p.w->findActive("Button")->component<game::VehSpawnerButton>();
  // The second press follows at once and still produces its error. Since a press during a wait is
  // ignored, the first one cannot have been waiting: with both bundles open, a placement finishes
  // directly.
  button->OnVehicleSelected("Bike");
  button->OnVehicleSelected("Car");
  p.settle([&] { return !p.errors().empty(); });
  EXPECT_EQ(bikes().size(), 2u);
  EXPECT_EQ(bikes()[1]->object().position(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(p.errors(), std::vector<std::string>{"Prefab 'Car' not found in vehicle bundle."});
  EXPECT_EQ(loader->loadedVehicleBundle.get(), handle) << "no bundle is opened again";

  // Leaving closes the vehicle bundle only, and the placed vehicles stay.
  p.w->destroy(p.w->findActive("Loader"));
  p.w->step(1.0f / 60);
  EXPECT_EQ(p.registry.openBundles().size(), 1u);
  EXPECT_EQ(bikes().size(), 2u);
}

TEST(RemotePrefabLoader, APressWhileAPlacementWaitsForItsBundlesIsIgnored) {
  PrefabWorld p;
  p.writeShaders();
  p.writeVehicles();
  // Switched off, so that only the presses place vehicles.
  p.w.open("Map", R"({"format": 1, "objects": [
    {"name": "Loader", "components": [{"type": "RemotePrefabLoader", "enabled": false, "prefabName": "Bike"}]},
    {"name": "Button", "components": [{"type": "VehSpawnerButton", "prefabLoader": "Loader"}]}]})");
  auto* loader = p.w->findByPath("Loader")->component<game::RemotePrefabLoader>();
  auto* button = p.w->findActive("Button")->component<game::VehSpawnerButton>();
  // Openings finish only once the gate opens, so the first press is sure to be waiting.
  std::promise<void> gate;
  // The hook keeps its own copy, which a plain std::future would not allow. It runs for both
  // bundles, and once the gate is open the wait returns at once.
  std::shared_future<void> opened = gate.get_future().share();
  // This replaces the hook set by PrefabWorld, so it has to add the source itself. The wait blocks
  // the thread that opens bundles and not the test, which goes on to press the button.
  p.registry.setOnOpened([&p, opened](std::shared_ptr<const engine::AssetSource> b) {
    opened.wait();
    p.w->assets().addSource(std::move(b));
  });
  button->OnVehicleSelected("Bike");
  EXPECT_TRUE(loader->isWaiting()) << "the first press waits for the shader bundle to open";
  button->OnVehicleSelected("Bike");
  // The gate opens only after the second press, so that press is certain to fall into the wait of
  // the first.
  gate.set_value();
  p.settle([&] { return !loader->isWaiting(); });
  ASSERT_TRUE(p.errors().empty()) << p.errors().front();
  // Two presses gave one vehicle: the second was dropped and not kept for later.
  EXPECT_EQ(p.w->findComponents<engine::MeshRenderer>().size(), 1u);
  EXPECT_EQ(p.registry.openBundles().size(), 2u);
  // Once nothing waits, a press places one more.
  button->OnVehicleSelected("Bike");
  // The condition is true from the start, so only the five closing frames are played. That is
  // enough because both bundles are already open.
  p.settle([] { return true; });
  EXPECT_EQ(p.w->findComponents<engine::MeshRenderer>().size(), 2u);
}

TEST(GlobalLightingManager, TheFirstSurvivesSceneLoadsAndLaterCopiesGo) {
  gametest::GameWorld w;
  const char* scene = R"({"format": 1, "objects": [{"name": "Lighting", "components": [
    {"type": "GlobalLightingManager"}]}]})";
  // Both scenes hold the same object, so loading the second brings in another manager while the
  // first is still alive.
  w.content->put("scenes/Second.scene", scene);
  w.open("First", scene);
  auto* first = game::GlobalLightingManager::instance(*w);
  ASSERT_NE(first, nullptr);
  w->loadScene("Second");
  w->stepFrames(2, 1.0f / 60);
  EXPECT_EQ(w->activeSceneName(), "Second");
  // The pointer must be the one from before the load. Together with the count of 1 below, this
  // shows that the newcomer was removed and not the first.
  EXPECT_EQ(game::GlobalLightingManager::instance(*w), first);
  EXPECT_EQ(w->findComponents<game::GlobalLightingManager>(true).size(), 1u);
}

}  // namespace

namespace {

TEST(SceneMapLoader, OpensTheChosenMapOrNothing) {
  struct Case {
    int map;
    const char* opens;
  };
  // Maps 0 to 2 have a scene each. For 3 the expected name is that of the scene already open, so
  // nothing is loaded, and the check below wants no error logged either.
  const Case cases[] = {{0, "Scene_Day"}, {1, "Scene_Cloudy"}, {2, "demo_city_night"}, {3, "Loading"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    gametest::GameWorld w;
    for (const char* name : {"Scene_Day", "Scene_Cloudy", "demo_city_night"})
      w.content->put(std::string("scenes/") + name + ".scene", R"({"format": 1, "objects": []})");
    w.prefs().setInt("MapSelected", c.map);
    w.open("Loading",
           R"({"format": 1, "objects": [{"name": "L", "components": [{"type": "SceneMapLoader"}]}]})");
    w->stepFrames(2, 1.0f / 60);
    EXPECT_EQ(w->activeSceneName(), c.opens);
    EXPECT_TRUE(w->log().texts(engine::LogLevel::Error).empty());
  }
}

}  // namespace
