/*
 * Opens generated garage and drive scenes in a headless world and checks how the colour stored for
 * the selected vehicle gets onto its material and, from the editors, back into the preferences.
 * CarSelected chooses the vehicle throughout. The picker and the painters use keys per vehicle,
 * such as Car3RedMat, while ChangeColor keeps its own keys per material, such as "M3color
 * (Material)RedMat". Materials are fetched by name from the world's assets, so the tests look at
 * the same instance that the components paint. Material files and preferences have to be in place
 * before a scene opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/game_fixture.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/paint/body_color_assigner.h"
#include "game/paint/change_color.h"
#include "game/paint/color_assigner_menu.h"
#include "game/paint/color_selector_script.h"
#include "game/paint/paint_keys.h"
#include "game/paint/paint_swatch.h"
#include "game/paint/set_color.h"

namespace {

using nlohmann::json;

// The position in this list is the vehicle index, so the catalogue's order must be kept:
// CarSelected 3 has to reach the fourth name.
json bodyMaterials() {
  json names = json::array();
  for (auto n : game::kBodyMaterialNames) names.push_back(std::string(n));
  return names;
}

// The menu's paint set-up: every body material, a showroom with one object per vehicle (the stored one
// shown), the picker with its image and a swatch (the picker writes the body colour every frame, so the
// painter's own tests leave it off), and the showroom painter.
struct PaintMenu {
  gametest::GameWorld w;
  // Which of the showroom's vehicles is switched on; -1 shows none.
  explicit PaintMenu(const std::function<void(engine::Prefs&)>& before = {}, int shown = 3,
                     bool container = true, int slotsPerRenderer = 1, bool picker = true) {
    // Each body material starts as mid grey, which differs both from the white of a never-painted
    // vehicle and from the red the tests apply.
    for (auto n : game::kBodyMaterialNames)
      w.content->put("materials/" + std::string(n) + ".material",
                     json{{"format", 1}, {"shader", "Standard"}, {"color", {0.5, 0.5, 0.5}}}.dump());
    if (before) before(w.prefs());
    json showroom = json::array();
    for (int i = 0; i < game::kVehicleCount; ++i) {
      // Repeating one material in several slots of the same renderer lets a test see whether slots
      // or renderers are counted.
      json slots = json::array();
      for (int s = 0; s < slotsPerRenderer; ++s)
        slots.push_back(std::string(game::kBodyMaterialNames[size_t(i)]));
      // Trim has a renderer without any material, so it must not add to the number of painted
      // slots.
      showroom.push_back(
          {{"name", std::string(game::kVehicleNames[size_t(i)])},
           {"active", i == shown},
           {"children",
            {{{"name", "Body"}, {"components", {{{"type", "MeshRenderer"}, {"materials", slots}}}}},
             {{"name", "Trim"}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
    }
    // Without a container the field is left out entirely, which gives the painter an unset
    // reference.
    json painter = {{"type", "ColorAssignerMenu"}};
    if (container) painter["CarsContainer"] = "Showroom";
    json scene = {{"format", 1},
                  {"objects",
                   {{{"name", "Showroom"}, {"children", showroom}},
                    {{"name", "Painter"}, {"components", {painter}}},
                    {{"name", "Picker"},
                     {"active", picker},
                     {"components",
                      {{{"type", "Image"}, {"color", {0.2, 0.2, 0.2, 1}}},
                       {{"type", "ColorSelectorScript"}, {"Mat", bodyMaterials()}}}}},
                    {{"name", "Red"},
                     {"components",
                      {{{"type", "Image"}, {"color", {1, 0, 0, 1}}},
                       {{"type", "PaintSwatch"}, {"picker", "Picker"}}}}}}}};
    w.open("MainMenu", scene.dump());
    // An error while the scene is built or started fails the test at once. The painter's own error
    // lines come after its delay, so the cases that expect them are not caught here.
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
  }
  engine::SceneObject* at(const std::string& path) { return w->findByPath(path); }
  game::ColorSelectorScript& picker() { return *at("Picker")->component<game::ColorSelectorScript>(); }
  // Returns the shared asset and not a copy, so its colour is what the components last wrote. The
  // index is used without a check and must lie within the catalogue.
  std::shared_ptr<engine::Material> material(int vehicle) {
    return w->assets().material(game::kBodyMaterialNames[size_t(vehicle)]);
  }
  std::vector<std::string> infos() { return w->log().texts(engine::LogLevel::Info); }
};

// Smoothness and metallic are left unset on purpose, so a component has to fall back to its own
// defaults for them.
void storeColor(engine::Prefs& p, int vehicle, float r, float g, float b) {
  p.setFloat(game::paintKey(vehicle, "RedMat"), r);
  p.setFloat(game::paintKey(vehicle, "GreenMat"), g);
  p.setFloat(game::paintKey(vehicle, "BlueMat"), b);
}

// Compares whole lines, so a wrong count or colour inside the text counts as missing.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ColorSelectorScript, ChoosingRedOnVehicleThreeStoresAllFiveKeysAtOnce) {
  PaintMenu m([](engine::Prefs& p) { p.setInt("CarSelected", 3); });
  // One step lets the picker load vehicle 3 before the swatch is pressed; the smoothness and
  // metallic stored below come from that load.
  m.w->step(1.0f / 60);
  // The choice has to be flushed by this call, because the discard that follows throws away
  // whatever was merely set and the reads would then give -1.
  m.at("Red")->component<game::PaintSwatch>()->Offer();
  // A never-painted vehicle keeps the smoothness and metallic the picker loaded for it.
  m.w.prefs().discardUnsaved();
  engine::Prefs& p = m.w.prefs();
  EXPECT_FLOAT_EQ(p.getFloat("Car3RedMat", -1), 1);
  EXPECT_FLOAT_EQ(p.getFloat("Car3GreenMat", -1), 0);
  EXPECT_FLOAT_EQ(p.getFloat("Car3BlueMat", -1), 0);
  EXPECT_FLOAT_EQ(p.getFloat("Car3SmoothMat", -1), 0.95f);
  EXPECT_FLOAT_EQ(p.getFloat("Car3MetalMat", -1), 0);
  // Shows that the colour went to the selected vehicle and did not also land on the default one.
  EXPECT_FALSE(p.hasKey("Car0RedMat"));
  auto body = m.material(3);
  EXPECT_EQ(body->mainColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(body->getFloat("_Smoothness"), 0.95f);
  // The picker writes the body colour in each frame, so the chosen red also has to survive the
  // next step.
  m.w->step(1.0f / 60);
  EXPECT_EQ(body->color("_Color"), (engine::Color{1, 0, 0, 1}));
}

TEST(ColorSelectorScript, FollowsTheStoredSelectionAndShowsThatVehiclesPaint) {
  PaintMenu m([](engine::Prefs& p) {
    p.setInt("CarSelected", 3);
    storeColor(p, 7, 0.1f, 0.2f, 0.3f);
    p.setFloat("Car7MetalMat", 0.8f);
  });
  m.w->step(1.0f / 60);
  EXPECT_EQ(m.material(3)->color("_Color"), (engine::Color{1, 1, 1, 1}));  // never painted: white
  // Only the preference changes here. The picker has to notice the new selection by itself in the
  // next step and load that vehicle's paint.
  m.w.prefs().setInt("CarSelected", 7);
  m.w->step(1.0f / 60);
  EXPECT_EQ(m.material(7)->color("_Color"), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_FLOAT_EQ(m.picker().Metallic, 0.8f);
  m.at("Red")->component<game::PaintSwatch>()->Offer();
  EXPECT_FLOAT_EQ(m.w.prefs().getFloat("Car7RedMat", -1), 1);
  // Choosing a colour keeps the metallic that was loaded for the vehicle and does not reset it to
  // the default.
  EXPECT_FLOAT_EQ(m.w.prefs().getFloat("Car7MetalMat", -1), 0.8f);
  // A stored index outside the catalogue reads as vehicle 0.
  m.w.prefs().setInt("CarSelected", 99);
  m.w->step(1.0f / 60);
  EXPECT_EQ(m.picker().CarSelected, 0);
}

// Each case gives the vehicle shown, the vehicle stored and the one log line expected. The stored
// index decides colour and material name, while the shown object decides which renderers are
// searched.
TEST(ColorAssignerMenu, PaintsTheShownVehicleAfterItsDelayAndSaysSo) {
  struct Case {
    const char* name;
    int shown;
    bool container;
    int slots;
    int stored;
    std::string line;
    engine::LogLevel level;
  };
  const Case cases[] = {
      {"painted", 3, true, 1, 3,
       "Applied color RGBA(1.000, 0.000, 0.000, 1.000) to 1 materials with the name 'M3color'.",
       engine::LogLevel::Info},
      {"two slots count twice", 3, true, 2, 3,
       "Applied color RGBA(1.000, 0.000, 0.000, 1.000) to 2 materials with the name 'M3color'.",
       engine::LogLevel::Info},
      // The stored index names the material even when another vehicle is shown: nothing matches.
      {"another vehicle shown", 5, true, 1, 3,
       "Applied color RGBA(1.000, 0.000, 0.000, 1.000) to 0 materials with the name 'M3color'.",
       engine::LogLevel::Info},
      {"index 16 has no suffix", 16, true, 1, 16,
       "Applied color RGBA(1.000, 0.000, 0.000, 1.000) to 1 materials with the name 'RS7'.",
       engine::LogLevel::Info},
      {"none shown", -1, true, 1, 3, "No active child found in the parent object.", engine::LogLevel::Error},
      {"no container", 3, false, 1, 3, "Parent object is not assigned.", engine::LogLevel::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintMenu m(
        [&](engine::Prefs& p) {
          p.setInt("CarSelected", c.stored);
          storeColor(p, c.stored, 1, 0, 0);
        },
        c.shown, c.container, c.slots, false);
    // The delay lies between the two checks: nothing may have happened after 2.8 seconds, and the
    // work must be done after 3.1.
    m.w->stepSeconds(2.8f, 1.0f / 60);
    EXPECT_FALSE(hasLine(m.w->log().texts(c.level), c.line));
    EXPECT_EQ(m.material(c.stored)->mainColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    m.w->stepSeconds(0.3f, 1.0f / 60);
    EXPECT_TRUE(hasLine(m.w->log().texts(c.level), c.line));
    auto& painter = *m.at("Painter")->component<game::ColorAssignerMenu>();
    // The colour is read from the preferences even when painting then fails, so it is red in the
    // error cases too.
    EXPECT_EQ(painter.paintColor, (engine::Color{1, 0, 0, 1}));
    // With vehicle 5 shown and 3 stored, the painter searches the renderers of 5 for M3color,
    // finds none and leaves the material grey. That case still logs an ordinary line, with a count
    // of 0.
    bool painted = c.shown == c.stored && c.container;
    EXPECT_EQ(m.material(c.stored)->mainColor() == (engine::Color{1, 0, 0, 1}), painted);
  }
}

TEST(BodyColorAssigner, PaintsTheDrivenBodyWithTheStoredColour) {
  gametest::GameWorld w;
  w.content->put("materials/M3color.material", json{{"format", 1}, {"shader", "Standard"}}.dump());
  w.content->put("materials/Trim.material", json{{"format", 1}, {"shader", "Standard"}}.dump());
  w.prefs().setInt("CarSelected", 3);
  storeColor(w.prefs(), 3, 0.25f, 0.5f, 0.75f);
  // Two of the three slots carry the wanted name, so the count must be 2 and the Trim slot between
  // them must be skipped.
  json scene = {
      {"format", 1},
      {"objects",
       {{{"name", "M3"},
         {"components",
          {{{"type", "MeshRenderer"}, {"materials", {"M3color", "Trim", "M3color"}}},
           {{"type", "BodyColorAssigner"}, {"renderers", {"M3"}}, {"materialName", "M3color"}}}}}}}};
  w.open("Demo", scene.dump());
  // No step is needed: this painter has no delay and has finished once the scene is open.
  EXPECT_EQ(w->assets().material("M3color")->mainColor(), (engine::Color{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_NE(w->assets().material("Trim")->mainColor(), (engine::Color{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_TRUE(
      hasLine(w->log().texts(engine::LogLevel::Info),
              "Applied color RGBA(0.250, 0.500, 0.750, 1.000) to 2 materials with the name 'M3color'."));
}

TEST(SetColor, PaintsACopyAndLeavesTheMaterial) {
  gametest::GameWorld w;
  w.content->put("materials/M3color.material", json{{"format", 1}, {"color", {0.5, 0.5, 0.5}}}.dump());
  w.prefs().setInt("CarSelected", 3);
  storeColor(w.prefs(), 3, 1, 0, 0);
  json scene = {{"format", 1},
                {"objects", {{{"name", "S"}, {"components", {{{"type", "SetColor"}, {"Mat", "M3color"}}}}}}}};
  w.open("Demo", scene.dump());
  auto& s = *w->findByPath("S")->component<game::SetColor>();
  // Stops the test when there is no copy, since the following lines read through the pointer.
  ASSERT_TRUE(s.paintedCopy());
  EXPECT_EQ(s.paintedCopy()->mainColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(s.paintedCopy()->getFloat("_Metallic"), 0.5f);  // its own default
  // The shared asset stays grey, so other objects that use M3color do not change colour.
  EXPECT_EQ(w->assets().material("M3color")->mainColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

// A garage with the vehicle list and the material editor on one object. Two material files are
// enough, because the editor's list repeats these two names.
struct KitEditor {
  gametest::GameWorld w;
  explicit KitEditor(const std::function<void(engine::Prefs&)>& before = {}) {
    for (auto n : {"M3color", "M6Color"})
      w.content->put("materials/" + std::string(n) + ".material",
                     json{{"format", 1}, {"color", {0.5, 0.5, 0.5}}}.dump());
    if (before) before(w.prefs());
    json cars = json::array();
    for (auto n : game::kVehicleNames) cars.push_back({{"name", std::string(n)}});
    // Vehicles 3 and 4 share nothing; 5 shares vehicle 3's material.
    json mats = {"M6Color", "M6Color", "M6Color", "M3color", "M6Color", "M3color"};
    json scene = {
        {"format", 1},
        {"objects",
         {{{"name", "Garage"},
           {"components",
            {{{"type", "CarSelector"}, {"car", cars}}, {{"type", "ChangeColor"}, {"Mat", mats}}}}}}}};
    w.open("MainMenu", scene.dump());
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
  }
  game::ChangeColor& editor() { return *w->findByPath("Garage")->component<game::ChangeColor>(); }
  // Reads one of the editor's keys for M3color, where -1 means that it was never stored.
  float key(const std::string& k) { return w.prefs().getFloat("M3color (Material)" + k, -1); }
};

TEST(ChangeColor, KeepsItsOwnKeysPerMaterial) {
  KitEditor k([](engine::Prefs& p) { p.setInt("CarSelected", 3); });
  k.w->step(1.0f / 60);
  auto m3 = k.w->assets().material("M3color");
  // Never edited: black, gloss 0.95, metal 0, and the colour keys are stored at once.
  EXPECT_EQ(m3->mainColor(), (engine::Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(m3->getFloat("_Smoothness"), 0.95f);
  EXPECT_FLOAT_EQ(k.key("RedMat"), 0);
  // Gloss is already applied to the material but not stored, since only the colour is written
  // without a confirm.
  EXPECT_FLOAT_EQ(k.key("SmoothMat"), -1);
  EXPECT_EQ(k.editor().Car, "M3");

  k.editor().SetR(0.8f);
  k.editor().SetGloss(0.3f);
  k.w->step(1.0f / 60);
  EXPECT_FLOAT_EQ(k.key("RedMat"), 0.8f);  // follows the slider without a confirm
  EXPECT_FLOAT_EQ(k.key("SmoothMat"), -1);
  EXPECT_FLOAT_EQ(m3->getFloat("_Smoothness"), 0.3f);
  // The confirm has to take the metal value just set, although no frame ran in between.
  k.editor().SetMetal(0.9f);
  k.editor().ConfirmColor();
  EXPECT_FLOAT_EQ(k.key("SmoothMat"), 0.3f);
  EXPECT_FLOAT_EQ(k.key("MetalMat"), 0.9f);
  // The picker's stored paint is not the editor's.
  EXPECT_FALSE(k.w.prefs().hasKey("Car3RedMat"));

  // Vehicle 5 shares the material, so it shows what vehicle 3 confirmed.
  k.w.prefs().setInt("CarSelected", 4);
  // Vehicle 4 uses the other material, so the editor loads different values first. What it then
  // shows for vehicle 5 must come from the stored keys and not from sliders left as they were.
  k.w->step(1.0f / 60);
  k.w.prefs().setInt("CarSelected", 5);
  k.w->step(1.0f / 60);
  EXPECT_FLOAT_EQ(k.editor().R, 0.8f);
  EXPECT_FLOAT_EQ(k.editor().Metallic, 0.9f);

  // A stored index outside the catalogue edits vehicle 0's material.
  k.w.prefs().setInt("CarSelected", 99);
  k.w->step(1.0f / 60);
  EXPECT_EQ(k.editor().CarSelected, 0);
  k.editor().SetG(0.4f);
  k.w->step(1.0f / 60);
  EXPECT_FLOAT_EQ(k.w.prefs().getFloat("M6Color (Material)GreenMat", -1), 0.4f);
  // Red and blue are 0 because this material was loaded as black and only green was moved.
  EXPECT_EQ(k.w->assets().material("M6Color")->mainColor(), (engine::Color{0, 0.4f, 0, 1}));
}

}  // namespace
