#pragma once
// Builds the four content bundles from the content folder: expands the per-vehicle parts of scenes and
// templates from the vehicle manifest, checks everything (every scene and template loads with every reference
// resolved; every per-vehicle table has one entry per catalogue vehicle, in catalogue order), and only then
// writes the bundle files.
//
// Content folder layout:
//   app/                      the game's built-in content (the start-up screen)
//   bundles/<kind>/           one folder per bundle: builtin, scene, shaders, vehicles
//   vehicles.json             the vehicle manifest: {"format": 1, "vehicles": [{"name": ..., ...}, ...]}
//   vehicle_tables.json       the per-vehicle tables to check: [{"component", "field", "name"}]
//
// A file whose name ends in ".in" is expanded and stored without that ending. In its JSON, a list element
// {"$for": "vehicles", "$item": X} stands for one copy of X per vehicle, in catalogue order; inside X the
// text
// "${field}" is replaced by that field of the vehicle record ("index" is the vehicle index), keeping its JSON
// type when the text is nothing else. {"$for": "vehicles", "$where": {"field": value}, "$item": X} takes only
// the vehicles whose field has that value. "$for" may also give its own list of records in place of
// "vehicles" (the three maps, say). A "$for" inside X is left for its own records.
//
// A list element {"$generate": KIND, ...} stands for the objects a generator makes (content_generators.h).
//
// A file whose name ends in ".templates" or ".scenes" (after expansion) holds several:
// {"format": 1, "templates": [root, ...]} stores each root as "templates/<its name>.template", and
// {"format": 1, "scenes": [{"name", "objects"}, ...]} each scene as "scenes/<its name>.scene".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

class ContentGenerators;

struct ContentBuild {
  std::string contentDir;
  std::string outDir;
};

// False with the reasons ("file: reason", one a line) in `errors`; no bundle file is written then.
bool buildContent(const ContentBuild& build, std::vector<std::string>& errors);

// Adds one line to `errors` for each component of a listed type whose per-vehicle table is missing, has
// another count than the catalogue, or names another vehicle than the catalogue at some index.
void checkVehicleTables(const nlohmann::json& doc, const nlohmann::json& tables, const std::string& file,
                        std::vector<std::string>& errors);

// One ".in" document expanded as the build expands it, the generators' objects spliced in.
nlohmann::json expandContent(const nlohmann::json& doc, const nlohmann::json& vehicles,
                             ContentGenerators& generators, const std::string& file,
                             std::vector<std::string>& errors);

// The file name of each bundle kind in the data directory and in the build's output.
const char* bundleFileName(const std::string& kind);

}  // namespace content
