/*
 * Runs three bundle consumers inside a LoadingWorld: one copies objects out of a scene bundle, one
 * spawns a template, one rebinds materials to loaded shaders. A test writes its bundle into a
 * temporary directory, opens a scene built as JSON text and steps frames until the component has
 * done its work. The bundle has to be in place before the scene opens, because the component
 * begins from there. Results are read from the log lines, the objects in the world and the
 * registry's list of open bundles, which shows who still holds a file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/content/bundle_instantiator.h"
#include "game/content/bundle_prefab_spawner.h"
#include "game/content/shader_reassigner.h"
#include "game/loading_fixture.h"

namespace {

namespace fs = std::filesystem;
using gametest::LoadingWorld;
using testing_support::TempDir;

// The scene bundle's menu as far as the copy cares: a garage worth copying, and a menu component whose start
// would reset the police key and complain about its missing settings.
const char* kBundleMenu = R"({"format": 1, "objects": [
  {"name": "Garage", "position": [9, 9, 9], "children": [
    {"name": "Sign", "components": [{"type": "Label", "text": "Garage"}]}]},
  {"name": "MainMenu", "components": [{"type": "MainMenu"}]}]})";

// Returns void because ASSERT_EQ needs it; a failed write therefore leaves this helper but not the
// test that called it.
void writeSceneBundle(const fs::path& path) {
  ASSERT_EQ(services::writeBundle(path.string(), services::BundleKind::Scene,
                                  {{"scenes/MainMenu.scene", kBundleMenu}}),
            std::nullopt);
}

std::string instantiatorScene(const nlohmann::json& settings) {
  // The settings are laid over the type, so a case names just the fields it cares about and the
  // others keep the component's defaults, such as the scene name MainMenu.
  nlohmann::json c = {{"type", "BundleInstantiator"}};
  c.update(settings);
  // Brace depth decides the shape here: nlohmann turns a list of string-keyed pairs into an object
  // and other lists into arrays, so "objects" becomes an array holding one object.
  return nlohmann::json{{"format", 1}, {"objects", {{{"name", "Consumer"}, {"components", {c}}}}}}.dump();
}

// Looks through all open scenes rather than the active one, since an added scene sits beside
// "Consumers".
bool sceneOpen(engine::World& w, const std::string& name) {
  for (auto* s : w.openScenes())
    if (s->name() == name) return true;
  return false;
}

TEST(BundleInstantiator, CopiesTheNamedObjectsThenRemovesTheAddedSceneWithoutRunningIt) {
  TempDir dir;
  LoadingWorld w(dir.path());
  writeSceneBundle(dir.path() / "sceneBundle");
  w->prefs().setInt("Police", 1);
  // "Missing" stands before "Garage", so the run also shows that an unknown name is logged and
  // passed over instead of ending the copying. The position differs from the 9, 9, 9 in the
  // bundle, and 1.5 and -2.25 are exact as floats, which lets the checks below compare with
  // EXPECT_EQ.
  w.open("Consumers", instantiatorScene({{"objectNamesToInstantiate", {"Missing", "Garage"}},
                                         {"customPosition", {1.5, 0, -2.25}}}));
  auto* consumer = w.at<game::BundleInstantiator>("Consumer");
  EXPECT_EQ(consumer->vehiclesBundlePath, dir.str() + "/sceneBundle");
  ASSERT_TRUE(w.runUntil([&] { return consumer->isSceneLoaded; }));
  // The frame that copied: the added scene is still there, held switched off.
  EXPECT_TRUE(sceneOpen(w.world(), "MainMenu"));
  EXPECT_EQ(w.lines(),
            (std::vector<std::string>{"I Scene loaded successfully from bundle.",
                                      "E Object with name Missing not found in the scene.",
                                      "I Instantiated object: Garage at position: (1.50, 0.00, -2.25)"}));
  // Leaving takes two steps: this one logs the unload and closes the bundle, and the scene is gone
  // from the world after the next.
  w.step();
  EXPECT_EQ(w.lines().back(), "I Scene unloaded after instantiating objects.");
  EXPECT_FALSE(consumer->vehiclesBundle->isOpen());
  w.step();
  EXPECT_FALSE(sceneOpen(w.world(), "MainMenu"));

  // Looked up once the added scene is gone, so the Garage found here can't be the original.
  engine::SceneObject* copy = w->findActive("Garage");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene()->name(), "Consumers");
  EXPECT_EQ(copy->position().x, 1.5f);
  EXPECT_EQ(copy->position().z, -2.25f);
  EXPECT_EQ(copy->childNamed("Sign")->component<engine::Label>()->text, "Garage");
  // The menu of the added scene never started: the police key stands and it never asked for its settings.
  EXPECT_EQ(w->prefs().getInt("Police"), 1);
  // Three lines from the copying and one from the unload; a complaint from the menu would be a
  // fifth.
  EXPECT_EQ(w.lines().size(), 4u);
  EXPECT_TRUE(w->service<services::BundleRegistry>()->openBundles().empty());
}

// Drives the routine to three different ends and checks which lines it leaves and whether the
// bundle is still open.
TEST(BundleInstantiator, FailuresEndTheRoutineWhereThePartSays) {
  struct Case {
    const char* name;
    bool bundleFile;
    nlohmann::json settings;
    std::vector<std::string> lines;  // "{path}" stands for the scene bundle's path
    // True where the bundle opens but its scene can't be loaded: the routine ends there, before
    // the step that closes the bundle.
    bool bundleStaysOpen;
  };
  const Case cases[] = {
      {"no scene bundle file",
       false,
       {{"objectNamesToInstantiate", {"Garage"}}},
       {"E Cannot open bundle {path}: file not found", "E Failed to load bundle from path: {path}"},
       false},
      {"scene not in the bundle",
       true,
       {{"sceneName", "Nowhere"}, {"objectNamesToInstantiate", {"Garage"}}},
       {"E Scene 'Nowhere' couldn't be loaded because it is not in the game's content or in an open bundle."},
       true},
      {"nothing to copy",
       true,
       {{"objectNamesToInstantiate", nlohmann::json::array()}},
       {"I Scene loaded successfully from bundle.", "I Scene unloaded after instantiating objects."},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LoadingWorld w(dir.path());
    const std::string path = dir.str() + "/sceneBundle";
    if (c.bundleFile) writeSceneBundle(path);
    w.open("Consumers", instantiatorScene(c.settings));
    // The result is ignored on purpose of the comparison below: if too few lines come, the
    // mismatch shows which ones.
    w.runUntil([&] { return w.lines().size() >= c.lines.size(); });
    // Extra frames give a surplus line time to appear and a scene being removed time to go.
    w.runFrames(3);
    std::vector<std::string> expected;
    for (std::string line : c.lines) {
      // Works on the loop's own copy of the line, so the table keeps its marker; 6 is the length
      // of "{path}".
      if (auto at = line.find("{path}"); at != std::string::npos) line.replace(at, 6, path);
      expected.push_back(line);
    }
    EXPECT_EQ(w.lines(), expected);
    EXPECT_EQ(w->service<services::BundleRegistry>()->openBundles().size(), c.bundleStaysOpen ? 1u : 0u);
    EXPECT_FALSE(sceneOpen(w.world(), "MainMenu"));
  }
}

const char* kCrate = R"({"format": 1, "root": {"name": "Crate", "children": [{"name": "Lid"}]}})";

// The rotation is a quaternion in x, y, z, w order. Sine and cosine of 45 degrees are both
// 0.70710678, and a quaternion holds half the angle, so this is a turn of 90 degrees about y, the
// value the test expects from eulerAngles.
std::string spawnerScene(const std::string& file, const std::string& prefab) {
  return nlohmann::json{{"format", 1},
                        {"objects",
                         {{{"name", "Spawner"},
                           {"components",
                            {{{"type", "BundlePrefabSpawner"},
                              {"bundleFileName", file},
                              {"prefabName", prefab},
                              {"spawnPosition", {0, 2, 4}},
                              {"spawnRotation", {0, 0.70710678, 0, 0.70710678}}}}}}}}}
      .dump();
}

// Follows the bundle's lifetime through three cases, among them a missing template, where the
// bundle stays open although nothing was copied from it.
TEST(BundlePrefabSpawner, PlacesOneTemplateAndHoldsItsBundleUntilItsObjectGoes) {
  struct Case {
    const char* name;
    bool file;
    std::string prefab;
    std::vector<std::string> lines;  // "{path}" stands for the bundle's path
    bool copied;
    bool opened;
  };
  const Case cases[] = {
      {"template present", true, "Crate", {"I Prefab instantiated successfully: Crate"}, true, true},
      {"template absent", true, "Barrel", {"E Prefab not found in bundle: Barrel"}, false, true},
      {"no file", false, "Crate", {"E Bundle not found at path: {path}"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LoadingWorld w(dir.path());
    const std::string path = (dir.path() / "props").string();
    if (c.file) {
      // The entry's path carries the folder and the extension, while the spawner is given the bare
      // name "Crate".
      ASSERT_EQ(
          services::writeBundle(path, services::BundleKind::Vehicles, {{"templates/Crate.template", kCrate}}),
          std::nullopt);
    }
    w.open("Props", spawnerScene("props", c.prefab));
    auto* spawner = w.at<game::BundlePrefabSpawner>("Spawner");
    // One line is expected per case, so the first to appear marks the end of the spawner's work.
    w.runUntil([&] { return !w.lines().empty(); });
    std::vector<std::string> expected;
    for (std::string line : c.lines) {
      if (auto at = line.find("{path}"); at != std::string::npos) line.replace(at, 6, path);
      expected.push_back(line);
    }
    EXPECT_EQ(w.lines(), expected);
    EXPECT_EQ(spawner->bundlePath, path);
    engine::SceneObject* crate = w->findActive("Crate");
    EXPECT_EQ(crate != nullptr, c.copied);
    if (crate) {
      EXPECT_EQ(crate->position().y, 2.0f);
      EXPECT_EQ(crate->position().z, 4.0f);
      EXPECT_NEAR(crate->eulerAngles().y, 90.0f, 1e-3f);
    }
    auto* registry = w->service<services::BundleRegistry>();
    EXPECT_EQ(registry->openBundles().size(), c.opened ? 1u : 0u);

    // The open bundle is tied to the spawner's object, so destroying that object is what closes
    // it; the frames let the removal take effect.
    w->destroy(w->findByPath("Spawner"));
    w.runFrames(2);
    EXPECT_TRUE(registry->openBundles().empty());
    EXPECT_EQ(w->findActive("Crate") != nullptr, c.copied) << "closing the bundle took its copy";
  }
}

TEST(ShaderReassigner, BindsEachMaterialToTheFirstLoadedShaderOfItsShadersName) {
  TempDir dir;
  LoadingWorld w(dir.path());
  testing_support::writeFile(w.path(game::kShadersBundle), gametest::packedBundles()[game::kShadersBundle]);
  // The bundle has to be open before the scene with the reassigner starts, or there would be no
  // loaded "Car" shader to bind to.
  auto opening = w->service<services::BundleRegistry>()->openAsync(w.path(game::kShadersBundle));
  ASSERT_TRUE(w.runUntil([&] { return opening->isDone(); }));
  auto car = w->assets().shader("Car");
  ASSERT_NE(car, nullptr);
  // Materials made before the shader bundle came, each holding a shader of its own under the same name.
  auto paint = w->assets().createMaterial(std::make_shared<engine::Shader>(engine::Shader{"Car"}), "Paint");
  // No loaded shader is called "Nowhere", so this material must keep the very object it has now;
  // the pointer is saved for that comparison.
  auto odd = w->assets().createMaterial(std::make_shared<engine::Shader>(engine::Shader{"Nowhere"}), "Odd");
  auto oddShader = odd->shader();

  w.open("Shaders",
         R"({"format": 1, "objects": [{"name": "R", "components": [{"type": "ShaderReassigner"}]}]})");
  // No frame is stepped between opening the scene and this check, so the rebinding is done by the
  // time open returns. Pointers are compared, because the old and new shaders share the name
  // "Car".
  EXPECT_EQ(paint->shader(), car);
  EXPECT_EQ(odd->shader(), oddShader);
  EXPECT_EQ(w.lines(), std::vector<std::string>{"I Shaders reassigned."});
}

}  // namespace
