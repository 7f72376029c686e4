/*
 * Turns a GarageSceneOptions into scene text and gives tests a short way to use the world that
 * opens it. garageScene() returns the text, the test opens it in a world, GarageView reads and
 * clicks objects by path, and stepUntil() plays frames while work on other threads finishes.
 * Builder and view agree only through object names, so renaming an object in one means renaming it
 * in the other and in the tests' paths.
 */
#pragma once
// A menu scene for the garage and account tests: the catalogue of all 29 vehicles with a showroom object
// each, its labels, buttons, panel and stat bars, and the account component with its panels, built as a scene
// file so that the tests exercise the same references and bindings the game's content uses.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/garage/car_selector.h"
#include "game/garage/vehicle_catalogue.h"
#include "game/progress/cloud_auth_manager.h"

namespace gametest {

// Vehicle i costs 1000 * (i + 1); its stats are 100 * (i + 1), 50 * (i + 1) and 200 * (i + 1).
inline int priceOf(int i) {
  // Index 0 costs 1000 and index 28 costs 29000. No two vehicles share a price, so a wrong index
  // shows in the number.
  return 1000 * (i + 1);
}

// What a test can vary in the scene; the defaults give the plain garage with the account parts.
struct GarageSceneOptions {
  // When false, the login and cloud panels and the Account object are all left out, and
  // GarageView::account() has nothing to return.
  bool account = true;
  // Where the remote switch goes; empty leaves the account's target unset.
  std::string notice = "Canvas/Notice";
  // When empty, the property is not written at all, so the component keeps its own default.
  std::string cloudKey;
  // More components on the catalogue's object (the garage screens that follow it) and more canvas elements.
  nlohmann::json garageComponents = nlohmann::json::array();
  nlohmann::json canvasChildren = nlohmann::json::array();
  // More objects at the scene's root.
  nlohmann::json objects = nlohmann::json::array();
};

inline std::string garageScene(const GarageSceneOptions& o = {}) {
  using nlohmann::json;
  json cars = json::array(), showroom = json::array();
  // Each name goes into both the showroom and the catalogue, linked by the carObj path. Every
  // showroom object starts switched off, so a vehicle that is shown was switched on by the code
  // under test.
  for (int i = 0; i < game::kVehicleCount; ++i) {
    std::string name(game::kVehicleNames[static_cast<size_t>(i)]);
    showroom.push_back({{"name", name}, {"tag", "Player"}, {"active", false}});
    cars.push_back({{"name", name},
                    {"carObj", "Showroom/" + name},
                    {"price", priceOf(i)},
                    {"Torque", 100.0 * (i + 1)},
                    {"HorsePower", 50.0 * (i + 1)},
                    {"BrakeTorque", 200.0 * (i + 1)}});
  }
  auto label = [](const char* name) { return json{{"name", name}, {"components", {{{"type", "Label"}}}}}; };
  // The highest stat is 200 * 29 = 5800, so a maximum of 10000 leaves room for every bar.
  auto bar = [](const char* name) {
    return json{{"name", name}, {"components", {{{"type", "Slider"}, {"maxValue", 10000}}}}};
  };
  auto input = [](const char* name, bool password) {
    return json{{"name", name}, {"components", {{{"type", "InputField"}, {"password", password}}}}};
  };
  // The binding is made of names alone: the target object, a component on it and the method to
  // call. A method renamed in the game has to be renamed here too.
  auto button = [](const char* name, const char* target, const char* component, const char* method) {
    return json{{"name", name},
                {"components",
                 {{{"type", "Button"},
                   {"onClick", {{{"target", target}, {"component", component}, {"method", method}}}}}}}};
  };
  json children = {label("Locked"),
                   label("CarName"),
                   label("CarPrice"),
                   label("Money"),
                   button("Buy", "Garage", "CarSelector", "BuyFunc"),
                   button("Select", "Garage", "CarSelector", "SelectFunc"),
                   {{"name", "NotMoney"}, {"active", false}},
                   bar("Torque"),
                   bar("Power"),
                   bar("Brake"),
                   {{"name", "Notice"}, {"active", false}}};
  if (o.account) {
    // Login starts shown and Cloud hidden, the state of a player who has not signed in.
    for (const json& part : {label("Feedback"), label("UserId"), json{{"name", "Problem"}, {"active", false}},
                             json{{"name", "Login"},
                                  {"children",
                                   {input("Email", false), input("Password", true),
                                    button("SignIn", "Account", "CloudAuthManager", "Login"),
                                    button("Create", "Account", "CloudAuthManager", "CreateAccount")}}},
                             json{{"name", "Cloud"},
                                  {"active", false},
                                  {"children",
                                   {button("Save", "Account", "CloudAuthManager", "SaveAllPrefs"),
                                    button("Load", "Account", "CloudAuthManager", "LoadAllPrefs"),
                                    button("SignOut", "Account", "CloudAuthManager", "Logout"),
                                    button("Delete", "Account", "CloudAuthManager", "DeleteAccount")}}}})
      children.push_back(part);
  }
  // Added last, so a test's own elements come after the standard ones among the canvas's children.
  for (const json& part : o.canvasChildren) children.push_back(part);
  json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}};
  json garage = {{"name", "Garage"},
                 {"components",
                  {{{"type", "CarSelector"},
                    {"car", cars},
                    {"Locked", "Canvas/Locked"},
                    {"CarName", "Canvas/CarName"},
                    {"CarPrice", "Canvas/CarPrice"},
                    {"Buy", "Canvas/Buy"},
                    {"Select", "Canvas/Select"},
                    {"NotMoney", "Canvas/NotMoney"},
                    {"CarTorqueUI", "Canvas/Torque"},
                    {"CarHpUI", "Canvas/Power"},
                    {"CarBrakeUI", "Canvas/Brake"},
                    {"MoneyText", "Canvas/Money"}}}}};
  // These join CarSelector on the Garage object and come after it in the component list.
  for (const json& c : o.garageComponents) garage["components"].push_back(c);
  json objects = {{{"name", "Showroom"}, {"children", showroom}}, garage, canvas};
  for (const json& extra : o.objects) objects.push_back(extra);
  if (o.account) {
    // The Carselector entry is an event binding that calls Load on the garage's CarSelector, which
    // lets the account component have the garage read its state again.
    json manager = {
        {"type", "CloudAuthManager"},
        {"Carselector",
         json::array({json{{"target", "Garage"}, {"component", "CarSelector"}, {"method", "Load"}}})},
        {"emailInputField", "Canvas/Login/Email"},
        {"passwordInputField", "Canvas/Login/Password"},
        {"feedbackText", "Canvas/Feedback"},
        {"UserIDtext", "Canvas/UserId"},
        {"ProblemUI", "Canvas/Problem"},
        {"CloudUI", "Canvas/Cloud"},
        {"LoginUI", "Canvas/Login"},
        {"targetObject", o.notice},
        {"fallbackURL", ""}};
    if (!o.cloudKey.empty()) manager["cloudKey"] = o.cloudKey;
    objects.push_back({{"name", "Account"}, {"components", {manager}}});
  }
  return json{{"format", 1}, {"objects", objects}}.dump();
}

// Typed views of the scene's parts.
struct GarageView {
  engine::World& world;

  engine::SceneObject* at(const std::string& path) const { return world.findByPath(path); }
  // Takes a bare name under Canvas, as bar() does; active(), click() and type() need the full
  // path.
  std::string label(const std::string& name) const {
    return at("Canvas/" + name)->component<engine::Label>()->text;
  }
  // Also false when a parent is off: Canvas/Cloud/Save counts as inactive while the Cloud panel is
  // hidden, whatever its own switch says.
  bool active(const std::string& path) const { return at(path)->activeInHierarchy(); }
  game::CarSelector& selector() const { return *at("Garage")->component<game::CarSelector>(); }
  game::CloudAuthManager& account() const { return *at("Account")->component<game::CloudAuthManager>(); }
  engine::Slider& bar(const std::string& name) const {
    return *at("Canvas/" + name)->component<engine::Slider>();
  }
  void click(const std::string& path) const { at(path)->component<engine::Button>()->click(); }
  void type(const std::string& path, const std::string& text) const {
    at(path)->component<engine::InputField>()->type(text);
  }
  // The one showroom object switched on, or "" when none or several are.
  std::string shownVehicle() const {
    std::string shown;
    int count = 0;
    // Goes through all the names even after a hit, since a second vehicle left on has to turn the
    // answer into an empty string.
    for (auto name : game::kVehicleNames) {
      if (at("Showroom/" + std::string(name))->activeSelf()) {
        shown = std::string(name);
        ++count;
      }
    }
    return count == 1 ? shown : std::string();
  }
};

// Plays frames until done() holds, for completions that come from the embedded services' own threads.
inline bool stepUntil(engine::World& world, const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
  // The limit is measured in real time, while the world advances by a sixtieth of a second per
  // round however long the round takes. Game time and waiting time can therefore drift apart.
  auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the first frame, so one that already holds returns true without
  // advancing the world. It is also tested before the deadline, so a late success still counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    world.step(1.0f / 60);
    // Gives the other threads time to run; without the pause the loop would spin and pile up game
    // time while it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace gametest
