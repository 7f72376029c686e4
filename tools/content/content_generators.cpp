/*
 * Answers "$generate" requests: each gives JSON objects for the caller to splice in, while the
 * encoded meshes, textures and materials made for vehicle models and cities gather in `entries_`
 * under their bundle kind. `generate` picks the branch by kind. Vehicle models are made once per
 * name and then served from `vehicleObjects_`, kit parts add no entries, and a city has its meshes
 * shared before its layout and object are handed on. Because the entries and city layouts grow
 * with each request, they are complete only after the last one. Bad input adds a line to `errors`
 * instead of throwing.
 */
#include "content/content_generators.h"

#include "content/vehicle_models.h"
#include "content/vehicle_textures.h"

namespace content {

using nlohmann::json;

ContentGenerators::ContentGenerators(const json& vehicles) : vehicles_(vehicles) {}

// Returns null after adding an error line. A pointer returned otherwise leads into
// `vehicleObjects_`, and stays valid while more vehicles are added because a std::map does not
// move its elements. A failure is not remembered, so a second request for the same bad vehicle
// reports it again.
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
    // These keys do not contain the vehicle's name, so each further model writes to the same
    // entries instead of adding copies.
    for (auto& [material, text] : sharedVehicleMaterials())
      entries_["vehicles"]["materials/" + material + ".material"] = text.dump(1);
    for (auto& texture : liveryTextures()) addTexture("vehicles", texture);
    addTexture("vehicles", neonGlowTexture());
    // The objects are stored last, so a name found in the cache has its meshes, materials and
    // textures in `entries_` already.
    return &(vehicleObjects_[name] = std::move(model.objects));
  }
  errors.push_back(file + ": no vehicle of the manifest is called '" + name + "'");
  return nullptr;
}

void ContentGenerators::addTexture(const std::string& kind, const engine::Texture& texture) {
  entries_[kind]["textures/" + texture.name + ".texture"] = engine::encodeTexture(texture);
}

void ContentGenerators::addMesh(const std::string& kind, const engine::Mesh& mesh) {
  entries_[kind]["meshes/" + mesh.name + ".mesh"] = engine::encodeMesh(mesh);
}

namespace {

// Points every mesh renderer below `object` that names a key of `renamed` at that key's value.
void renameMeshes(json& object, const std::map<std::string, std::string>& renamed) {
  if (auto components = object.find("components"); components != object.end())
    for (auto& component : *components)
      if (auto mesh = component.find("mesh"); mesh != component.end() && mesh->is_string())
        if (auto to = renamed.find(mesh->get<std::string>()); to != renamed.end()) *mesh = to->second;
  if (auto children = object.find("children"); children != object.end())
    for (auto& child : *children) renameMeshes(child, renamed);
}

}  // namespace

// Must run before `generate` moves `city.object` away, since it may rewrite mesh names inside it.
// For example, if an earlier city stored mesh "a" and this one has "b" with the same bytes, "b"
// gets no entry and the renderers naming "b" are pointed at "a".
void ContentGenerators::shareCityMeshes(City& city) {
  // Maps made from the same seed share most of their tiles; one entry serves them all, which keeps the scene
  // bundle (and so the download and its check on every start) a good deal smaller.
  std::map<std::string, std::string> renamed;
  for (auto& mesh : city.meshes) {
    std::string bytes = engine::encodeMesh(mesh);
    // `bytes` may be moved from even when nothing is inserted, so the entry below is filled from
    // the map's key. On a match, `at->second` is the name under which the mesh was first stored.
    auto [at, first] = cityMeshByBytes_.emplace(std::move(bytes), mesh.name);
    if (first)
      entries_["scene"]["meshes/" + mesh.name + ".mesh"] = at->first;
    else
      renamed[mesh.name] = at->second;
  }
  if (!renamed.empty()) renameMeshes(city.object, renamed);
}

json ContentGenerators::generate(const json& request, const std::string& file,
                                 std::vector<std::string>& errors) {
  std::string kind = request.value("$generate", "");
  if (kind == "vehicleModel") {
    const json* objects = vehicleModel(request.value("vehicle", ""), file, errors);
    if (!objects) return json::array();
    // A copy, so that components added for one request do not end up in the cached model and in
    // later requests for the same vehicle.
    json made = *objects;
    // Components a template puts on the painted body (its random paint, for one).
    if (auto extra = request.find("bodyComponents"); extra != request.end()) {
      if (!extra->is_array()) {
        errors.push_back(file + ": \"bodyComponents\" must be a list of components");
        return made;
      }
      // Only top-level objects named "Body" are extended. One without a "components" list gets it
      // here, as `push_back` turns a null value into an array.
      for (auto& o : made)
        if (o.value("name", "") == "Body")
          for (auto& c : *extra) o["components"].push_back(c);
    }
    return made;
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
    // Layouts are kept by scene, so a second city would replace the first one's layout. Refusing
    // it before `generateCity` also keeps its meshes out of the bundle.
    if (cities_.count(params.scene)) {
      errors.push_back(file + ": the scene '" + params.scene + "' has a city already");
      return json::array();
    }
    City city = generateCity(params);
    shareCityMeshes(city);
    cities_[params.scene] = std::move(city.layout);
    return json::array({std::move(city.object)});
  }
  errors.push_back(file + ": \"$generate\": '" + kind +
                   "' is not a generator (vehicleModel, kitParts, city)");
  return json::array();
}

}  // namespace content
