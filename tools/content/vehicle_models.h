#pragma once
// Makes each vehicle's model from its manifest record: a painted body shaped by the vehicle's class (bonnet,
// windscreen, cabin, boot or tail), trim (glass, lights, grille, bumpers, plates, arches, wings) and wheels
// with tyres and rims. The object tree it gives is what the showroom and the driving templates hold:
//   Body (paint material, named as the paint screens expect) / Trim
//   WheelFL, WheelFR, WheelRL, WheelRR (motorcycles: WheelF, WheelR), each placed at its wheel centre and
//     holding one child per wheel set of the body kit: Wheels0, Wheels1, ...
//   Tuning / FrontBumper, RearBumper, SideSkirt, Hood, Roof, Spoiler: the attach points, each holding its
//     category's parts: FrontBumper0, FrontBumper1, ... (painted, with a Trim child where a part has trim)
// Part 0 of every category is switched on and the others off, so a vehicle without a kit behaviour shows its
// stock parts.
//
// The body kit comes from the record's "tuning": per list ("FrontBumpers", "RearBumpers", "SideSkirts",
// "Hoods", "Roofs", "spoilers", "Wheels") the parts in order, each {"style": ..., "price": ...}. Styles of a
// car: every list "stock"; front bumper "splitter", "canards"; rear bumper "diffuser"; side skirt "extended";
// hood "vented", "scoop"; roof "scoop", "rack"; spoiler "lip", "wing"; wheels "mesh", "deepdish". Of a
// motorcycle: "stock"; "fender", "hugger", "bellypan", "tankpad", "screen", "cowl" in that order; the same
// wheels.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/mesh.h"

namespace content {

struct VehicleModel {
  // The children of the vehicle object.
  nlohmann::json objects = nlohmann::json::array();
  std::vector<engine::Mesh> meshes;
  // The body material: the paint colour of the manifest.
  std::string paintMaterial;
  nlohmann::json paintMaterialFile;
};

// The classes a record's "class" may name.
const std::vector<std::string>& vehicleClasses();

// False, with the reason in `error`, for a record that lacks a measure the model needs or names an unknown
// class.
bool makeVehicleModel(const nlohmann::json& vehicle, VehicleModel& model, std::string& error);

// A list of the body kit and the object its parts are named after ("FrontBumpers", "FrontBumper").
struct KitList {
  const char* list;
  const char* part;
};
const std::array<KitList, 7>& kitLists();

// The part records of one kit list of a vehicle, as a kit behaviour's list holds them: the part objects of
// the vehicle object at `root` (its path in the scene or template), with each part's "Price" when `prices`.
// False, with the reason in `error`, for an unknown list or a record without it.
bool kitPartRecords(const nlohmann::json& vehicle, const std::string& list, const std::string& root,
                    bool prices, nlohmann::json& records, std::string& error);

// The materials every model shares: trim and wheels take their colours from the mesh.
std::map<std::string, nlohmann::json> sharedVehicleMaterials();

}  // namespace content
