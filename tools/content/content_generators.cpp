#include "content/content_generators.h"

#include "content/vehicle_models.h"

namespace content {

using nlohmann::json;

ContentGenerators::ContentGenerators(const json& vehicles) : vehicles_(vehicles) {}

const json* ContentGenerators::vehicleModel(const std::string& name, const std::string& file,
                                            std::vector<std::string>& errors) {
  if (auto it = vehicleObjects_.find(name); it != vehicleObjects_.end()) return &it->second;
  for (auto& v : vehicles_) {
    if (v.value("name", "") != name) continue;
    VehicleModel model;
    std::string error;
    if (!makeVehicleModel(v, model, error)) {
      errors.push_back(file + ": vehicles.json: " + error);
      return nullptr;
    }
    for (auto& mesh : model.meshes) addMesh("vehicles", mesh);
    entries_["vehicles"]["materials/" + model.paintMaterial + ".material"] = model.paintMaterialFile.dump(1);
    for (auto& [material, text] : sharedVehicleMaterials())
      entries_["vehicles"]["materials/" + material + ".material"] = text.dump(1);
    return &(vehicleObjects_[name] = std::move(model.objects));
  }
  errors.push_back(file + ": no vehicle of the manifest is called '" + name + "'");
  return nullptr;
}

void ContentGenerators::addMesh(const std::string& kind, const engine::Mesh& mesh) {
  entries_[kind]["meshes/" + mesh.name + ".mesh"] = engine::encodeMesh(mesh);
}

json ContentGenerators::generate(const json& request, const std::string& file,
                                 std::vector<std::string>& errors) {
  std::string kind = request.value("$generate", "");
  if (kind == "vehicleModel") {
    const json* objects = vehicleModel(request.value("vehicle", ""), file, errors);
    return objects ? *objects : json::array();
  }
  if (kind == "kitParts") {
    std::string name = request.value("vehicle", "");
    for (auto& v : vehicles_) {
      if (v.value("name", "") != name) continue;
      json records;
      std::string error;
      if (!kitPartRecords(v, request.value("list", ""), request.value("root", ""),
                          request.value("prices", false), records, error)) {
        errors.push_back(file + ": vehicles.json: " + error);
        return json::array();
      }
      return records;
    }
    errors.push_back(file + ": no vehicle of the manifest is called '" + name + "'");
    return json::array();
  }
  if (kind == "city") {
    CityParams params;
    std::string error;
    if (!readCityParams(request, params, error)) {
      errors.push_back(file + ": " + error);
      return json::array();
    }
    if (cities_.count(params.scene)) {
      errors.push_back(file + ": the scene '" + params.scene + "' has a city already");
      return json::array();
    }
    City city = generateCity(params);
    for (auto& mesh : city.meshes) addMesh("scene", mesh);
    cities_[params.scene] = std::move(city.layout);
    return json::array({std::move(city.object)});
  }
  errors.push_back(file + ": \"$generate\": '" + kind +
                   "' is not a generator (vehicleModel, kitParts, city)");
  return json::array();
}

}  // namespace content
