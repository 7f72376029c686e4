#include "engine/scene_loader.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/json_pieces.h"
#include "engine/object_builder.h"
#include "engine/parallel.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr int kSceneFormat = 1;

std::string sceneNameOf(std::string_view path) {
  std::string_view p = path;
  if (auto slash = p.rfind('/'); slash != std::string_view::npos) p = p.substr(slash + 1);
  if (auto dot = p.rfind('.'); dot != std::string_view::npos) p = p.substr(0, dot);
  return std::string(p);
}

void checkFormat(const nlohmann::json& doc) {
  if (!doc.is_object()) throw LoadError("the file is not a JSON object");
  auto it = doc.find("format");
  if (it == doc.end()) throw LoadError("format: missing");
  if (!it->is_number_integer()) throw LoadError("format: expected a whole number");
  int f = it->get<int>();
  if (f > kSceneFormat)
    throw LoadError("format: version " + std::to_string(f) + " is newer than this game reads (" +
                    std::to_string(kSceneFormat) + ")");
  if (f < 1) throw LoadError("format: unknown version " + std::to_string(f));
}

}  // namespace

// Data the physics would refuse is named when the file is read (so that the content build rejects it); the
// physics then leaves the object out when it runs.
void SceneLoader::notePhysicsFaults(const SceneObject& root, const std::string& file,
                                    std::vector<std::string>& faults) const {
  for (auto& line : validatePhysics(root, world_.strictContent_)) faults.push_back(file + ": " + line);
}

SceneLoader::BuiltScene SceneLoader::buildScene(const std::string& name, const std::string& path,
                                                const nlohmann::json& doc, const std::string& file,
                                                ObjectBuilder::Use use) const {
  BuiltScene built;
  try {
    checkFormat(doc);
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != "objects") throw LoadError(it.key() + ": unknown key");
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) throw LoadError("objects: missing or not a list");
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->path_ = path;
    ObjectBuilder builder(world_, world_.classes(), world_.assets(), use);
    scene->roots_ = builder.buildRoots(*objs, "objects");
    for (auto& r : scene->roots_) notePhysicsFaults(*r, file, built.faults);
    for (auto& r : scene->roots_) {
      std::vector<SceneObject*> stack{r.get()};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene.get();
        for (auto& c : o->children_) stack.push_back(c.get());
      }
    }
    built.scene = std::move(scene);
  } catch (const std::exception& e) {
    built.faults.push_back(file + ": " + e.what());
  }
  return built;
}

void SceneLoader::placeInWorld(Scene& scene) {
  std::vector<SceneObject*> stack;
  for (auto r = scene.roots_.rbegin(); r != scene.roots_.rend(); ++r) stack.push_back(r->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) world_.prepareComponent(*c, *o, c->classInfo());
    for (auto k = o->children_.rbegin(); k != o->children_.rend(); ++k) stack.push_back(k->get());
  }
}

namespace {

// A template or scene file's JSON, or why it is none in `error`. Parsing touches nothing of the world, so
// several files can be parsed at once, and a large scene is parsed in pieces along its lists of objects.
enum class FileKind { Template, Scene };
nlohmann::json parseFile(const std::string& text, std::string& error, FileKind kind = FileKind::Template) {
  try {
    return kind == FileKind::Scene ? parseInPieces(text, "objects", "children") : nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = std::string("not valid JSON: ") + e.what();
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<const Template> SceneLoader::templateFrom(nlohmann::json doc, const std::string& file,
                                                          std::vector<std::string>& faults) const {
  try {
    checkFormat(doc);
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != "root") throw LoadError(it.key() + ": unknown key");
    auto root = doc.find("root");
    if (root == doc.end() || !root->is_object()) throw LoadError("root: missing or not an object");
    // Build it once so that a bad template is refused when it is read, not when it is copied.
    ObjectBuilder builder(world_, world_.classes(), world_.assets(), ObjectBuilder::Use::Detached);
    auto obj = builder.build(*root, "root");
    builder.applyFields({obj.get()});
    notePhysicsFaults(*obj, file, faults);
    auto t = std::make_shared<Template>();
    t->name = sceneNameOf(file);
    t->file = file;
    t->root = std::move(*root);
    return t;
  } catch (const std::exception& e) {
    faults.push_back(file + ": " + e.what());
  }
  return nullptr;
}

std::shared_ptr<const Template> SceneLoader::parseTemplate(const std::string& text, const std::string& file) {
  std::string error;
  nlohmann::json doc = parseFile(text, error);
  if (!error.empty()) {
    world_.log().error(file + ": " + error);
    return nullptr;
  }
  std::vector<std::string> faults;
  auto t = templateFrom(std::move(doc), file, faults);
  for (auto& line : faults) world_.log().error(line);
  return t;
}

bool SceneLoader::checkTemplates(const AssetSource& source) {
  std::vector<std::string> entries;
  for (const std::string& entry : source.entryNames())
    if (entry.starts_with("templates/") && entry.ends_with(".template")) entries.push_back(entry);
  // What a check builds stays out of the world, so the templates are read, parsed and built on a few
  // threads; their fault lines are logged here after, in the order of the entries.
  auto built = std::make_shared<std::vector<std::shared_ptr<const Template>>>(entries.size());
  std::vector<std::vector<std::string>> faults(entries.size());
  constexpr size_t kTemplatesPerThread = 8;
  forEachOnThreads(entries.size(), threadsFor(entries.size(), kTemplatesPerThread), [&](size_t i) {
    auto text = source.read(entries[i]);
    if (!text) return;
    const std::string file = source.sourceName() + ":" + entries[i];
    std::string error;
    nlohmann::json doc = parseFile(*text, error);
    if (!error.empty())
      faults[i].push_back(file + ": " + error);
    else
      (*built)[i] = templateFrom(std::move(doc), file, faults[i]);
  });
  bool allBuild = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    for (auto& line : faults[i]) world_.log().error(line);
    allBuild = allBuild && (*built)[i];
  }
  discard(std::move(built));
  return allBuild;
}

struct SceneLoader::ReadAhead {
  std::shared_ptr<const AssetSource> source;
  std::string path;
  std::string text;
  // Why the text is no JSON, set by the reading thread before it gives the document.
  std::string error;
  std::future<nlohmann::json> parsed;
  // The version of the asset sources that the build resolved names in.
  uint64_t builtOver = 0;
  // What the build made of the document, and the document, which it took from `parsed`.
  struct Built {
    nlohmann::json doc;
    BuiltScene scene;
  };
  // Destroyed before `parsed`: waits for the build, which waits for the parse.
  std::future<Built> built;
};

SceneLoader::SceneLoader(World& world) : world_(world) {}
SceneLoader::~SceneLoader() = default;

void SceneLoader::discard(std::shared_ptr<void> garbage) {
  // Only those already done are let go here: the checked templates of the last bundle may still be on their
  // way when the menu's document follows them.
  std::erase_if(discarding_, [](const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  try {
    discarding_.push_back(
        std::async(std::launch::async, [freed = std::move(garbage)]() mutable { freed.reset(); }));
  } catch (const std::system_error&) {
    // No thread to be had: it is freed here.
  }
}

void SceneLoader::readAhead(std::string_view name) {
  auto entry = world_.assets().findScene(name);
  if (!entry) return;
  // The one before is dropped once its thread is done.
  readAhead_.reset();
  auto ahead = std::make_unique<ReadAhead>();
  ahead->source = std::move(entry->source);
  ahead->path = std::move(entry->path);
  ahead->text = std::move(entry->text);
  ahead->parsed =
      startOnThread([read = ahead.get()] { return parseFile(read->text, read->error, FileKind::Scene); });
  readAhead_ = std::move(ahead);
}

void SceneLoader::buildAhead() {
  if (!readAhead_ || readAhead_->built.valid()) return;
  ReadAhead* ahead = readAhead_.get();
  ahead->builtOver = world_.assets().sourcesVersion();
  ahead->built = startOnThread([this, ahead] {
    ReadAhead::Built built{ahead->parsed.get(), {}};
    if (ahead->error.empty())
      built.scene = buildScene(sceneNameOf(ahead->path), ahead->path, built.doc,
                               ahead->source->sourceName() + ":" + ahead->path, ObjectBuilder::Use::Detached);
    return built;
  });
}

nlohmann::json SceneLoader::sceneDocument(const AssetDatabase::Entry& entry, std::string& error,
                                          std::optional<BuiltScene>& builtAhead) {
  if (!readAhead_ || readAhead_->source != entry.source || readAhead_->path != entry.path ||
      readAhead_->text != entry.text)
    return parseFile(entry.text, error, FileKind::Scene);
  std::unique_ptr<ReadAhead> ahead = std::move(readAhead_);
  nlohmann::json doc;
  if (ahead->built.valid()) {
    ReadAhead::Built built = ahead->built.get();
    // A bundle opened or closed since then resolves names differently: the load builds it again.
    if (ahead->builtOver == world_.assets().sourcesVersion()) builtAhead = std::move(built.scene);
    doc = std::move(built.doc);
  } else {
    doc = ahead->parsed.get();
  }
  error = std::move(ahead->error);
  return doc;
}

std::shared_ptr<SceneOperation> SceneLoader::request(const std::string& name,
                                                     std::optional<AssetDatabase::Entry> entry, LoadMode mode,
                                                     bool atOnce) {
  if (!entry) {
    world_.log().error("Scene '" + name +
                       "' couldn't be loaded because it is not in the game's content or in an open " +
                       "bundle.");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  op->name_ = sceneNameOf(entry->path);
  std::string file = entry->source->sourceName() + ":" + entry->path;
  std::string error;
  std::optional<BuiltScene> builtAhead;
  nlohmann::json doc = sceneDocument(*entry, error, builtAhead);
  BuiltScene built;
  if (!error.empty()) {
    built.faults.push_back(file + ": " + error);
  } else if (builtAhead) {
    built = std::move(*builtAhead);
    if (built.scene) placeInWorld(*built.scene);
  } else {
    built = buildScene(op->name_, entry->path, doc, file, ObjectBuilder::Use::InWorld);
  }
  for (auto& line : built.faults) world_.log().error(line);
  discard(std::make_shared<nlohmann::json>(std::move(doc)));
  if (!built.scene) {
    op->ok_ = false;
    op->markDone();
    return op;
  }
  pendingLoads_.push_back({op, std::move(built.scene), mode, atOnce, world_.time().frameCount()});
  return op;
}

std::shared_ptr<SceneOperation> SceneLoader::loadAsync(std::string_view name, LoadMode mode) {
  return request(std::string(name), world_.assets().findScene(name), mode, false);
}

std::shared_ptr<SceneOperation> SceneLoader::loadAsyncByPath(std::string_view path, LoadMode mode) {
  return request(std::string(path), world_.assets().findEntry(path), mode, false);
}

bool SceneLoader::load(std::string_view name) {
  auto op = request(std::string(name), world_.assets().findScene(name), LoadMode::Replace, true);
  return op && op->ok();
}

std::shared_ptr<SceneOperation> SceneLoader::unloadAsync(std::string_view name) {
  if (!world_.findOpenScene(name)) {
    world_.log().error("Scene '" + std::string(name) + "' couldn't be unloaded because it is not open.");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  op->name_ = std::string(name);
  pendingUnloads_.push_back({op, std::string(name), world_.time().frameCount()});
  return op;
}

void SceneLoader::completeOperations() {
  const uint64_t frame = world_.time().frameCount();
  for (auto& p : pendingLoads_) {
    if (p.atOnce || p.op->isDone() || p.requestedFrame >= frame) continue;
    if (p.mode == LoadMode::Add) {
      world_.openScene(std::move(p.scene));
    } else if (p.mode == LoadMode::AddSwitchedOff) {
      world_.addSwitchedOff(std::move(p.scene));
    }
    p.op->markDone();
  }
  std::erase_if(pendingLoads_, [](auto& p) { return p.mode != LoadMode::Replace && p.op->isDone(); });
  for (auto& u : pendingUnloads_) {
    if (u.requestedFrame >= frame) continue;
    world_.closeScene(u.name);
    u.op->markDone();
  }
  std::erase_if(pendingUnloads_, [](auto& u) { return u.op->isDone(); });
}

void SceneLoader::performSwap() {
  // The last replacing load that is ready wins.
  auto ready = pendingLoads_.end();
  for (auto it = pendingLoads_.begin(); it != pendingLoads_.end(); ++it)
    if (it->mode == LoadMode::Replace && (it->atOnce || it->op->isDone())) ready = it;
  if (ready == pendingLoads_.end()) return;
  PendingLoad load = std::move(*ready);
  pendingLoads_.erase(pendingLoads_.begin(), ready + 1);
  world_.closeAllScenes();
  load.op->markDone();
  world_.openScene(std::move(load.scene), true);
}

}  // namespace engine
