#pragma once
// Makes each vehicle's model from its manifest record: a painted body shaped by the vehicle's class (bonnet,
// windscreen, cabin, boot or tail), trim (glass, lights, grille, bumpers, plates, arches, wings) and wheels
// with tyres and rims. The object tree it gives is what the showroom and the driving templates hold:
//   Body (paint material, named as the paint screens expect) / Trim
//   WheelFL, WheelFR, WheelRL, WheelRR (motorcycles: WheelF, WheelR), each placed at its wheel centre
//   Tuning / FrontBumper, RearBumper, SideSkirt, Hood, Roof, Spoiler: where body-kit parts are fitted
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

// The materials every model shares: trim and wheels take their colours from the mesh.
std::map<std::string, nlohmann::json> sharedVehicleMaterials();

}  // namespace content
