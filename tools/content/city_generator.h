#pragma once
// Makes a map's city from a few parameters: a street grid (asphalt, lane lines, crossings, kerbs and
// pavements) through the roads the map's missions need, blocks of buildings with window rows and shop fronts,
// parks with trees, parking lots with bays and parked cars, street and traffic lights, a long straight out
// into open ground and a wall round it all. What repeats is baked into a few meshes, one per tile of the map,
// so the city draws in a few calls; every solid piece gets an object of its own with a box collider.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/mesh.h"

namespace content {

struct CityRect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  bool overlaps(const CityRect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
  float width() const { return x1 - x0; }
  float depth() const { return z1 - z0; }
};

struct CityParams {
  // Names the meshes ("<scene>_City_<tile>") and the root object.
  std::string scene, name = "City";
  uint64_t seed = 1;
  // "day", "cloudy" or "night": the palette, and pools of lamp light at night.
  std::string mood = "day";
  // Streets that must exist (the missions' spawn points and bays lie on them), as x of north-south streets
  // and z of east-west streets; the grid fills in the rest.
  std::vector<float> roadsX, roadsZ;
  // Ground kept free of parked cars and kerb-side props, [x0, z0, x1, z1] each.
  std::vector<CityRect> clear;
};

struct CityLayout {
  // Drivable asphalt: carriageways, junctions, parking lots and the straight.
  std::vector<CityRect> roads;
  std::vector<CityRect> buildings;
  // Inside the boundary wall.
  CityRect boundary;
  bool onRoad(float x, float z) const;
};

// The check takes the implicit move of the JSON member for one that may throw; it does not.
struct City {  // NOLINT(bugprone-exception-escape)
  nlohmann::json object;
  std::vector<engine::Mesh> meshes;
  CityLayout layout;
};

// False, with the reason in `error`, when a parameter is missing or out of range.
bool readCityParams(const nlohmann::json& request, CityParams& params, std::string& error);
City generateCity(const CityParams& params);

}  // namespace content
