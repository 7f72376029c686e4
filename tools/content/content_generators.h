#pragma once
// The generated parts of the content. A list element {"$generate": KIND, ...} in a ".in" file stands for the
// objects the generator of that kind makes, spliced into the list in its place:
//   {"$generate": "vehicleModel", "vehicle": NAME}   the model of a vehicle of the manifest
//   (vehicle_models.h); "bodyComponents" adds components to its painted body
//   {"$generate": "city", "name", "scene", "seed", "mood", "roadsX", "roadsZ", "clear"}   a map's city
//                                                    (city_generator.h)
//   {"$generate": "kitParts", "vehicle": NAME, "list": LIST, "root": PATH, "prices": BOOL}   the part records
//                                                    of one body-kit list of a vehicle model at PATH
//                                                    (vehicle_models.h)
// The meshes, materials and textures they need become entries of the bundles: vehicle models of the vehicles
// bundle, cities of the scene bundle. Everything is made from the request alone, so the same content gives
// the same bytes.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/city_generator.h"
#include "engine/texture.h"
#include "services/bundles/bundle_writer.h"

namespace content {

class ContentGenerators {
 public:
  // Vehicle models are made from these records when a request first names them.
  explicit ContentGenerators(const nlohmann::json& vehicles);

  // The objects for one request; an unknown kind or bad parameters add a line naming `file` to `errors`.
  nlohmann::json generate(const nlohmann::json& request, const std::string& file,
                          std::vector<std::string>& errors);

  // Entries to add to each bundle kind.
  const std::map<std::string, services::BundleEntries>& entries() const { return entries_; }
  // The layout of every city made so far, by its scene.
  const std::map<std::string, CityLayout>& cities() const { return cities_; }

 private:
  void addMesh(const std::string& kind, const engine::Mesh& mesh);
  void addTexture(const std::string& kind, const engine::Texture& texture);
  // Adds a city's meshes to the scene bundle, pointing the city at an equal mesh made before instead of a
  // copy.
  void shareCityMeshes(City& city);
  const nlohmann::json* vehicleModel(const std::string& name, const std::string& file,
                                     std::vector<std::string>& errors);

  nlohmann::json vehicles_;

  std::map<std::string, nlohmann::json> vehicleObjects_;
  std::map<std::string, services::BundleEntries> entries_;
  std::map<std::string, CityLayout> cities_;
  // Every city mesh added so far, by its encoded bytes.
  std::map<std::string, std::string> cityMeshByBytes_;
};

}  // namespace content
