/*
 * Turns a content folder into the bundle files the game reads. Each bundle folder is collected,
 * its ".in" files expanded against the vehicle manifest, its list files split into single entries,
 * and the entries the generators made are merged in. The merged bundles are then checked for
 * missing meshes and loaded into a throwaway world, which has to wait for the merge because a
 * scene in one bundle may use what another holds. Faults pile up in one shared error list instead
 * of stopping the run where they are found, and writing starts only if that list is still empty
 * after the loading.
 */
#include "content/content_build.h"

#include "content/content_generators.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/engine_classes.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/game_classes.h"
#include "game/garage/vehicle_catalogue.h"
#include "services/bundles/bundle_manifest.h"
#include "services/bundles/bundle_packer.h"
#include "services/bundles/bundle_writer.h"

namespace content {

namespace {

using nlohmann::json;

// Pairs the folder name under "bundles" with the name of the file written for it. Collecting,
// writing and bundleFileName all go by this table, so a new kind needs a row here, and its name
// must be one that services::parseBundleKind accepts.
const std::pair<const char*, const char*> kBundles[] = {{"builtin", "builtInDataBundle"},
                                                        {"scene", "sceneBundle"},
                                                        {"shaders", "shadersBundlePath"},
                                                        {"vehicles", "vehiclesBundlePath"}};

// There are three outcomes: nullopt with no error when the file cannot be opened, a null value
// with an error when it does not parse, and the document otherwise. Callers therefore still have
// to check the shape of what they get.
std::optional<json> readJsonFile(const std::filesystem::path& p, std::vector<std::string>& errors) {
  std::ifstream in(p);
  if (!in) return std::nullopt;
  try {
    return json::parse(in);
  } catch (const std::exception& e) {
    errors.push_back(p.string() + ": not valid JSON: " + e.what());
    return json();
  }
}

// A field of a record by name; "a.b" names field b of the record held in field a.
const json* recordField(const json& record, const std::string& key) {
  // Walks down one part of the key at a time: "engine.power" looks up "engine", then "power"
  // inside it. The result points into the record, so it lasts only as long as the record stays
  // unchanged.
  const json* at = &record;
  size_t from = 0;
  while (true) {
    size_t dot = key.find('.', from);
    std::string part = key.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    // The lookup on the next line is on a const value, which nlohmann leaves undefined for a
    // missing key, so presence has to be settled first.
    if (!at->is_object() || !at->contains(part)) return nullptr;
    at = &(*at)[part];
    if (dot == std::string::npos) return at;
    from = dot + 1;
  }
}

// Copies an item with its "${key}" placeholders filled from one record, recursing through arrays
// and objects. Only values are filled in; object keys are copied as written, and numbers, booleans
// and null pass through.
json substitute(const json& item, const json& vehicle, const std::string& file,
                std::vector<std::string>& errors) {
  if (item.is_string()) {
    const std::string& s = item.get_ref<const std::string&>();
    // A string that is nothing but one placeholder takes the field's value with its JSON type:
    // "${index}" has 8 characters, the key is the 5 after "${", and the result is the number 3,
    // not the text "3". "${a}${b}" starts and ends the same way, so the search for a second "${"
    // sends it to the text path below.
    if (s.size() > 3 && s.rfind("${", 0) == 0 && s.back() == '}' && s.find("${", 2) == std::string::npos) {
      std::string key = s.substr(2, s.size() - 3);
      if (const json* value = recordField(vehicle, key)) return *value;
      errors.push_back(file + ": '" + s + "' names no field of the list it is expanded from");
      return json();
    }
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
      size_t open = s.find("${", i);
      if (open == std::string::npos) {
        out += s.substr(i);
        break;
      }
      size_t close = s.find('}', open);
      // With no closing brace the rest of the string is kept literally, including the "${".
      if (close == std::string::npos) {
        out += s.substr(i);
        break;
      }
      out += s.substr(i, open - i);
      std::string key = s.substr(open + 2, close - open - 2);
      const json* value = recordField(vehicle, key);
      if (!value) {
        errors.push_back(file + ": '${" + key + "}' names no field of the list it is expanded from");
      } else if (value->is_string()) {
        out += value->get<std::string>();
      } else {
        // Values that are not strings go in as their JSON text, so "car_${index}" with index 3
        // becomes "car_3".
        out += value->dump();
      }
      i = close + 1;
    }
    return out;
  }
  if (item.is_array()) {
    json out = json::array();
    for (auto& x : item) out.push_back(substitute(x, vehicle, file, errors));
    return out;
  }
  if (item.is_object()) {
    // A list inside the item is expanded later from its own records.
    if (item.contains("$for")) return item;
    json out = json::object();
    for (auto it = item.begin(); it != item.end(); ++it)
      out[it.key()] = substitute(it.value(), vehicle, file, errors);
    return out;
  }
  return item;
}

// Rebuilds a document with its "$generate" and "$for" elements replaced by what they yield. They
// are recognised only as elements of an array, since one of them may yield none, one or many
// elements; as the value of an object's field they are copied like any other object.
json expand(const json& j, const json& vehicles, ContentGenerators& generators, const std::string& file,
            std::vector<std::string>& errors) {
  if (j.is_array()) {
    json out = json::array();
    for (auto& el : j) {
      if (el.is_object() && el.contains("$generate")) {
        // What a generator returns is spliced in as it is and not expanded again.
        for (auto& made : generators.generate(el, file, errors)) out.push_back(made);
      } else if (el.is_object() && el.contains("$for")) {
        const json& over = el["$for"];
        if ((over != "vehicles" && !over.is_array()) || !el.contains("$item")) {
          errors.push_back(file +
                           ": a \"$for\" element needs \"$for\" (\"vehicles\" or a list of records) and " +
                           "\"$item\"");
          continue;
        }
        for (auto& v : over.is_array() ? over : vehicles) {
          // A record is taken only if it has every field "$where" names, with an equal value; a
          // record lacking the field is left out. Without "$where" all records are taken.
          bool take = true;
          if (el.contains("$where"))
            for (auto it = el["$where"].begin(); it != el["$where"].end(); ++it)
              if (!v.contains(it.key()) || v[it.key()] != it.value()) take = false;
          // The filled-in item is wrapped in an array of one so that it is expanded as an array
          // element. That lets an item be a "$generate" or another "$for" itself, and its results
          // join this list flat instead of as a nested array.
          if (take)
            for (auto& made : expand(json::array({substitute(el["$item"], v, file, errors)}), vehicles,
                                     generators, file, errors))
              out.push_back(made);
        }
      } else {
        out.push_back(expand(el, vehicles, generators, file, errors));
      }
    }
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
      out[it.key()] = expand(it.value(), vehicles, generators, file, errors);
    return out;
  }
  return j;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  // The length test comes first because the unsigned subtraction would wrap for a string shorter
  // than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A list file becomes one entry per element, named by the element's "name": "<x>.templates" ({"format",
// "templates": [root, ...]}) gives "templates/<name>.template" each, "<x>.scenes" ({"format", "scenes":
// [{"name", "objects"}, ...]}) gives "scenes/<name>.scene" each. Any other file is one entry as it is.
std::vector<std::pair<std::string, std::string>> splitList(const std::string& name, const std::string& text,
                                                           const std::string& file,
                                                           std::vector<std::string>& errors) {
  bool templates = endsWith(name, ".templates");
  if (!templates && !endsWith(name, ".scenes")) return {{name, text}};
  const char* key = templates ? "templates" : "scenes";
  json doc;
  try {
    doc = json::parse(text);
  } catch (const std::exception& e) {
    errors.push_back(file + ": not valid JSON: " + e.what());
    return {};
  }
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) {
    errors.push_back(file + ": " + key + ": missing or not a list");
    return {};
  }
  std::vector<std::pair<std::string, std::string>> out;
  std::set<std::string> seen;
  for (auto& element : doc[key]) {
    std::string entryName = element.is_object() ? element.value("name", "") : "";
    // The first element with a name keeps it; a later one with the same name, or one with no name,
    // is reported and left out.
    if (entryName.empty() || !seen.insert(entryName).second) {
      errors.push_back(file + ": every " + (templates ? "template" : "scene") +
                       " needs a name of its own ('" + entryName + "')");
      continue;
    }
    // A template's element becomes the root whole, its name included. Of a scene's element only
    // "objects" is carried over, as the name lives on in the entry's path. "format" comes from the
    // list file and is 1 if absent.
    json entry =
        templates ? json{{"format", doc.value("format", 1)}, {"root", element}}
                  : json{{"format", doc.value("format", 1)}, {"objects", element.value("objects", json())}};
    // Written compact: the game reads these, and a scene's indentation alone more than doubled it.
    out.emplace_back(templates ? "templates/" + entryName + ".template" : "scenes/" + entryName + ".scene",
                     entry.dump());
  }
  return out;
}

// Every mesh a renderer names that is not a primitive must be in some bundle; the renderer would draw a box.
void checkMeshNames(const std::map<std::string, services::BundleEntries>& bundles,
                    std::vector<std::string>& errors) {
  static const std::set<std::string> primitives = {"box", "cylinder", "sphere", "plane", "wheel", ""};
  // Gathered from all bundles before any scene is looked at, since a mesh need not be in the
  // bundle that uses it. The 7 characters of "meshes/" and the 5 of ".mesh" are cut off:
  // "meshes/car.mesh" has 15, which leaves the 3 of "car".
  std::set<std::string> meshes;
  for (auto& [kind, entries] : bundles)
    for (auto& [name, bytes] : entries)
      if (name.rfind("meshes/", 0) == 0 && endsWith(name, ".mesh"))
        meshes.insert(name.substr(7, name.size() - 12));
  for (auto& [kind, entries] : bundles)
    for (auto& [name, text] : entries) {
      if (!endsWith(name, ".scene") && !endsWith(name, ".template")) continue;
      // A set, so a mesh used by many renderers is reported once for each file.
      std::set<std::string> missing;
      std::function<void(const json&)> visit = [&](const json& j) {
        if (j.is_object()) {
          if (j.value("type", "") == "MeshRenderer" && j.contains("mesh") && j["mesh"].is_string()) {
            std::string mesh = j["mesh"];
            if (!primitives.count(mesh) && !meshes.count(mesh)) missing.insert(mesh);
          }
          for (auto& [key, value] : j.items()) visit(value);
        } else if (j.is_array()) {
          for (auto& x : j) visit(x);
        }
      };
      try {
        visit(json::parse(text));
      } catch (const std::exception&) {
        continue;  // the load names the fault
      }
      for (auto& m : missing)
        errors.push_back("bundles/" + kind + "/" + name + ": the mesh '" + m + "' is in no bundle");
    }
}

}  // namespace

// Holds tables with one row per vehicle against the catalogue, because a row belongs to a vehicle
// by its position alone. Each record in `tables` gives a "component" type, the "field" with the
// rows and, optionally, the "name" field inside a row. A document without that component passes.
void checkVehicleTables(const json& doc, const json& tables, const std::string& file,
                        std::vector<std::string>& errors) {
  std::function<void(const json&)> visit = [&](const json& obj) {
    if (!obj.is_object()) return;
    std::string name = obj.value("name", "?");
    if (auto comps = obj.find("components"); comps != obj.end() && comps->is_array()) {
      for (auto& c : *comps) {
        for (auto& t : tables) {
          if (c.value("type", "") != t.value("component", "")) continue;
          std::string field = t.value("field", "");
          std::string where = file + ": " + name + ": " + t.value("component", "") + "." + field;
          if (!c.contains(field) || !c[field].is_array()) {
            errors.push_back(where + ": the per-vehicle table is missing");
            continue;
          }
          const json& rows = c[field];
          // A wrong count ends the check of this table here; the loop below indexes rows up to
          // kVehicleCount and relies on the sizes being equal.
          if (static_cast<int>(rows.size()) != game::kVehicleCount) {
            errors.push_back(where + ": " + std::to_string(rows.size()) + " entries, but the catalogue has " +
                             std::to_string(game::kVehicleCount) + " vehicles");
            continue;
          }
          std::string nameField = t.value("name", "");
          // Without a name field in the rows only their number can be checked.
          if (nameField.empty()) continue;
          for (int i = 0; i < game::kVehicleCount; ++i) {
            std::string got =
                rows[i].is_object() && rows[i].contains(nameField) && rows[i][nameField].is_string()
                    ? rows[i][nameField].get<std::string>()
                    : std::string("(none)");
            if (got != game::kVehicleNames[static_cast<size_t>(i)]) {
              errors.push_back(where + ": entry " + std::to_string(i) + " is '" + got + "', but vehicle " +
                               std::to_string(i) + " is '" +
                               std::string(game::kVehicleNames[static_cast<size_t>(i)]) + "'");
              // One misplaced row usually puts others out of place too, so only the first is
              // reported: with rows 2 and 3 swapped, the error names entry 2.
              break;
            }
          }
        }
      }
    }
    for (const char* key : {"children"})
      if (auto kids = obj.find(key); kids != obj.end() && kids->is_array())
        for (auto& k : *kids) visit(k);
  };
  // A scene holds its objects in a list and a template has a single root; both go through the same
  // walk over the children.
  if (auto objs = doc.find("objects"); objs != doc.end() && objs->is_array())
    for (auto& o : *objs) visit(o);
  if (auto root = doc.find("root"); root != doc.end()) visit(*root);
}

json expandContent(const json& doc, const json& vehicles, ContentGenerators& generators,
                   const std::string& file, std::vector<std::string>& errors) {
  return expand(doc, vehicles, generators, file, errors);
}

// Null for a kind that is not in the table. The name is a string literal, so the caller need not
// free or copy it.
const char* bundleFileName(const std::string& kind) {
  for (auto& [k, file] : kBundles)
    if (kind == k) return file;
  return nullptr;
}

namespace {

namespace fs = std::filesystem;

// The manifest's vehicle records, each given its "index", in catalogue order.
json readVehicles(const fs::path& root, std::vector<std::string>& errors) {
  const std::string file = (root / "vehicles.json").string();
  auto manifest = readJsonFile(root / "vehicles.json", errors);
  if (!manifest) return json::array();
  if (!manifest->is_object() || !manifest->contains("vehicles") || !(*manifest)["vehicles"].is_array()) {
    errors.push_back(file + ": vehicles: missing or not a list");
    return json::array();
  }
  json vehicles = (*manifest)["vehicles"];
  // A wrong count is recorded but does not end the reading, so the loop below can still show which
  // vehicle is out of place.
  if (static_cast<int>(vehicles.size()) != game::kVehicleCount)
    errors.push_back(file + ": " + std::to_string(vehicles.size()) + " vehicles, but the catalogue has " +
                     std::to_string(game::kVehicleCount));
  // Stops at the shorter of the two lists, so records beyond the catalogue get no "index". The
  // index is written over any value the manifest gave and is what "${index}" yields.
  for (size_t i = 0; i < vehicles.size() && i < game::kVehicleNames.size(); ++i) {
    if (vehicles[i].value("name", "") != game::kVehicleNames[i])
      errors.push_back(file + ": vehicle " + std::to_string(i) + " is '" + vehicles[i].value("name", "") +
                       "', but the catalogue has '" + std::string(game::kVehicleNames[i]) + "'");
    vehicles[i]["index"] = static_cast<int>(i);
  }
  return vehicles;
}

// One bundle folder's entries: ".in" files expanded, list files split, per-vehicle tables checked. False when
// the folder cannot be read.
bool collectBundle(const fs::path& dir, const json& vehicles, const json& tables,
                   ContentGenerators& generators, services::BundleEntries& entries,
                   std::vector<std::string>& errors) {
  auto collected = services::collectBundleEntries(dir.string());
  if (!collected.error.empty()) {
    errors.push_back(collected.error);
    return false;
  }
  for (auto& [path, bytes] : collected.entries) {
    std::string where = (dir / path).string();
    std::string name = path;
    std::string text = bytes;
    if (endsWith(path, ".in")) {
      // Dropping ".in" shows the real type, so "cars.templates.in" is expanded first and then
      // split as "cars.templates". A file without ".in" is never expanded.
      name = path.substr(0, path.size() - 3);
      try {
        // Compact, as the lists' entries are: only the game reads what a generator expanded.
        text = expand(json::parse(bytes), vehicles, generators, where, errors).dump();
      } catch (const std::exception& e) {
        errors.push_back(where + ": not valid JSON: " + e.what());
        continue;
      }
    }
    for (auto& [entryName, entryText] : splitList(name, text, where, errors)) {
      if ((endsWith(entryName, ".scene") || endsWith(entryName, ".template")) && !tables.empty()) {
        try {
          checkVehicleTables(json::parse(entryText), tables, where, errors);
        } catch (const std::exception&) {
          // The load names the fault.
        }
      }
      // Two files can lead to the same entry, for instance a list's element and a single file of
      // that name. The first one stays and the second is reported.
      if (entries.count(entryName)) {
        errors.push_back(where + ": " + entryName + " is in the bundle twice");
        continue;
      }
      entries[entryName] = std::move(entryText);
    }
  }
  return true;
}

// Loads every scene and template with all bundles and the built-in content in view, as the game will; each
// error line the world writes is a fault of the content.
void loadEverything(const fs::path& root, const std::map<std::string, services::BundleEntries>& bundles,
                    std::vector<std::string>& errors) {
  // Both sets of classes are registered before anything loads. The registry is declared ahead of
  // the world, so it is destroyed after it.
  engine::ClassRegistry registry;
  engine::registerEngineClasses(registry);
  game::registerGameClasses(registry);
  engine::World world(registry, engine::WorldConfig{.strictContent = true});
  world.assets().addSource(std::make_shared<engine::DirectorySource>((root / "app").string()));
  for (auto& [kind, entries] : bundles) {
    auto src = std::make_shared<engine::MemorySource>(std::string("bundles/") + kind);
    for (auto& [path, text] : entries) src->put(path, text);
    world.assets().addSource(src);
  }
  // Lists the entries of every source, the "app" folder included, so content outside the bundles
  // is tried as well.
  std::vector<std::pair<std::string, std::string>> toLoad;
  for (auto& src : world.assets().sources())
    for (auto& entry : src->entryNames()) toLoad.emplace_back(src->sourceName(), entry);
  for (auto& [source, entry] : toLoad) {
    auto e = world.assets().findEntry(entry);
    if (!e) continue;
    if (endsWith(entry, ".scene")) {
      world.loadSceneAsyncByPath(entry, engine::LoadMode::Add);
    } else if (endsWith(entry, ".template")) {
      world.parseTemplate(e->text, source + ":" + entry);
    } else if (endsWith(entry, ".material")) {
      // Materials are asked for by bare name, so "materials/red.material" becomes "red". The
      // result is dropped; the call is made for the errors it may log.
      std::string name = fs::path(entry).stem().string();
      world.assets().material(name);
    }
  }
  // Only lines at the Error level count, so anything logged below that does not stop the build.
  for (auto& line : world.log().texts(engine::LogLevel::Error)) errors.push_back(line);
}

}  // namespace

// `errors` has to come in empty, since the test before writing looks at the whole list and an old
// entry would make the build fail. False means at least one error was added or already there.
bool buildContent(const ContentBuild& build, std::vector<std::string>& errors) {
  const fs::path root(build.contentDir);
  json vehicles = readVehicles(root, errors);
  json tables = json::array();
  // If this file is absent the table list stays empty and the per-vehicle checks are skipped
  // without an error.
  if (auto t = readJsonFile(root / "vehicle_tables.json", errors); t && t->is_array()) tables = *t;

  // One object serves all the folders, and its entries are read after the loop because expanding
  // the folders is what calls the generators.
  ContentGenerators generators(vehicles);
  std::map<std::string, services::BundleEntries> bundles;
  for (auto& [kind, file] : kBundles) {
    fs::path dir = root / "bundles" / kind;
    services::BundleEntries entries;
    // A kind with no folder still gets an empty bundle, which generators may fill. An unreadable
    // folder is skipped, but its error keeps anything from being written.
    if (fs::exists(dir) && !collectBundle(dir, vehicles, tables, generators, entries, errors)) continue;
    bundles[kind] = std::move(entries);
  }
  // Generated entries carry their own bundle kind, so they may land in a bundle other than the one
  // whose file asked for them. emplace never replaces, so on a clash the entry from the folder
  // stays and the clash is reported.
  for (auto& [kind, made] : generators.entries())
    for (auto& [name, bytes] : made)
      if (!bundles[kind].emplace(name, bytes).second)
        errors.push_back("bundles/" + kind + "/" + name +
                         ": is in the content and made by a generator as well");
  checkMeshNames(bundles, errors);
  loadEverything(root, bundles, errors);
  // Nothing on disk has been touched up to this point, so a failed check leaves earlier output as
  // it was.
  if (!errors.empty()) return false;

  std::error_code ec;
  fs::create_directories(build.outDir, ec);
  for (auto& [kind, file] : kBundles) {
    auto k = services::parseBundleKind(kind);
    // The first failed write ends the build; bundles written before it in this loop stay in the
    // output folder.
    if (auto err = services::writeBundle((fs::path(build.outDir) / file).string(), *k, bundles[kind])) {
      errors.push_back(*err);
      return false;
    }
  }
  return true;
}

}  // namespace content
