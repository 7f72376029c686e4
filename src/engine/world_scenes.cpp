// Scene files, templates and copies: building objects from the scene-file format, the scene loading protocol
// and copies of live objects.
#include <algorithm>
#include <map>

#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr int kSceneFormat = 1;
// Scene and template files come from downloaded bundles, so how deep a tree goes must not be theirs to
// decide: building, naming and copying objects all follow the tree. Real scenes stay far below this.
constexpr int kMaxNesting = 256;

// Keeps what lies between the last slash and the last dot after it: "scenes/city.v2.scene" gives
// "city.v2". A name without a dot is kept whole.
std::string sceneNameOf(std::string_view path) {
  std::string_view p = path;
  if (auto slash = p.rfind('/'); slash != std::string_view::npos) p = p.substr(slash + 1);
  if (auto dot = p.rfind('.'); dot != std::string_view::npos) p = p.substr(0, dot);
  return std::string(p);
}

// Accepts whole numbers from 1 to kSceneFormat; with kSceneFormat at 1 only 1 passes, and 1.0 is
// refused because JSON reads it as a fraction. It throws LoadError, which the callers turn into a
// log line naming the file.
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

// Builds objects from their descriptions in two passes: first every object and component, then the field
// values, so that references may point anywhere inside the file.
class ObjectBuilder {
 public:
  ObjectBuilder(World& world, const ClassRegistry& classes, AssetDatabase& assets)
      : world_(world), classes_(classes), assets_(assets) {}

  // A root object described by j; `where` names the list it sits in for the error line.
  std::unique_ptr<SceneObject> build(const nlohmann::json& j, const std::string& where) {
    return build(j, nullptr, where, 1);
  }

  // Second pass: fills in the fields of the components that build() queued in pending_. Call it
  // after all the roots are built, and while the JSON they were built from still exists, because
  // pending_ points into it.
  void applyFields(const std::vector<SceneObject*>& roots) {
    LoadContext ctx;
    ctx.assets = &assets_;
    ctx.classes = &classes_;
    // Resolves a reference path that starts at a root's name. "Car/Wheel/Hub" picks the root Car,
    // then its child Wheel, then Hub below that. When several roots share the first name, a root
    // lacking the rest of the path is passed over and the next one is tried; if none fits, the
    // result is null.
    ctx.findObject = [&roots](std::string_view path) -> SceneObject* {
      size_t slash = path.find('/');
      std::string_view first = path.substr(0, slash);
      for (SceneObject* r : roots) {
        if (r->name() != first) continue;
        SceneObject* o = r;
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (o && !rest.empty()) {
          size_t s = rest.find('/');
          o = o->childNamed(rest.substr(0, s));
          rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
        }
        if (o) return o;
      }
      return nullptr;
    };
    for (auto& p : pending_) {
      const ClassInfo& info = p.component->classInfo();
      // nlohmann::json keeps an object's keys sorted, so fields load in alphabetical order and not
      // in the order written in the file.
      for (auto it = p.json->begin(); it != p.json->end(); ++it) {
        // addComponent() has already used these two keys; without the skip they would be reported
        // as unknown fields.
        if (it.key() == "type" || it.key() == "enabled") continue;
        const FieldInfo* f = info.field(it.key());
        if (!f)
          throw LoadError(p.component->object().path() + ": " + info.name + ": unknown field '" + it.key() +
                          "'");
        try {
          f->load(*p.component, it.value(), ctx);
        } catch (const LoadError& e) {
          throw LoadError(p.component->object().path() + ": " + info.name + "." + it.key() + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          // A loader that reads a value as the wrong JSON type raises the library's own exception,
          // so it gets the same object, class and field prefix as a LoadError.
          throw LoadError(p.component->object().path() + ": " + info.name + "." + it.key() + ": " + e.what());
        }
      }
    }
  }

 private:
  // An object's path is made only for an error line, so that a deep tree costs no path at every level.
  std::unique_ptr<SceneObject> build(const nlohmann::json& j, SceneObject* parent, const std::string& where,
                                     int depth) {
    // Used for faults found before this object exists: a child is reported under its parent's
    // path, a root under the name of its list.
    auto whereHere = [&] { return parent ? parent->path() : where; };
    if (!j.is_object()) throw LoadError(whereHere() + ": expected an object description");
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string())
      throw LoadError(whereHere() + ": name: missing or not a text");
    // Roots count as depth 1, so an object at depth 256 is built and one at 257 is refused. The
    // check comes before the object is made and before any deeper recursion.
    if (depth > kMaxNesting)
      throw LoadError(whereHere() + ": children: objects are nested deeper than " +
                      std::to_string(kMaxNesting) + " levels");
    auto obj = makeObject(nameIt->get<std::string>());
    // Set before anything else is read, so that path() in the error lines below includes the
    // ancestors. The parent takes ownership only when this call returns; if it throws, the
    // unfinished object is freed on the way out.
    obj->parent_ = parent;
    auto path = [&obj] { return obj->path(); };
    // The object's own keys hold plain values, so this context has no assets, classes or object
    // lookup.
    LoadContext plain{};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      try {
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "tag") {
          std::string tag;
          FieldTraits<std::string>::load(tag, it.value(), plain);
          obj->tag_ = tag;
        } else if (key == "active") {
          FieldTraits<bool>::load(obj->activeSelf_, it.value(), plain);
        } else if (key == "position") {
          FieldTraits<Vec3>::load(obj->localPosition_, it.value(), plain);
        } else if (key == "rotation") {
          // The file gives rotation as three Euler angles, while the object stores a quaternion.
          Vec3 e;
          FieldTraits<Vec3>::load(e, it.value(), plain);
          obj->localRotation_ = Quat::euler(e);
        } else if (key == "scale") {
          FieldTraits<Vec3>::load(obj->localScale_, it.value(), plain);
        } else {
          // Thrown inside the try so that the handler below adds the path and key, as in "Car:
          // colour: unknown key".
          throw LoadError("unknown key");
        }
      } catch (const LoadError& e) {
        throw LoadError(path() + ": " + key + ": " + e.what());
      }
    }
    // An object's components are queued before those of its children, so applyFields() fills a
    // parent's fields before those further down.
    if (auto comps = j.find("components"); comps != j.end()) {
      if (!comps->is_array()) throw LoadError(path() + ": components: expected a list");
      for (auto& cj : *comps) addComponent(*obj, cj);
    }
    if (auto kids = j.find("children"); kids != j.end()) {
      if (!kids->is_array()) throw LoadError(path() + ": children: expected a list");
      for (auto& kj : *kids) obj->children_.push_back(build(kj, obj.get(), where, depth + 1));
    }
    return obj;
  }

  // Neither pointer owns anything: the component belongs to its object and the JSON to the
  // document or template being built. Both must outlive applyFields().
  struct Pending {
    Component* component;
    const nlohmann::json* json;
  };

  std::unique_ptr<SceneObject> makeObject(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(world_, std::move(name)));
  }

  // Creates a component from its "type", sets its enabled state and queues its fields. The other
  // keys are not examined here, so an unknown field is reported only by applyFields().
  void addComponent(SceneObject& obj, const nlohmann::json& cj) {
    auto path = [&obj] { return obj.path(); };
    if (!cj.is_object()) throw LoadError(path() + ": components: expected a component description");
    auto t = cj.find("type");
    if (t == cj.end() || !t->is_string()) throw LoadError(path() + ": components: type: missing");
    const ClassInfo* info = classes_.find(t->get<std::string>());
    if (!info) throw LoadError(path() + ": unknown component type '" + t->get<std::string>() + "'");
    // A class may be registered without a create function; such a type is known by name but cannot
    // be made from a file.
    if (!info->create) throw LoadError(path() + ": '" + info->name + "' cannot be placed on its own");
    auto c = info->create();
    world_.prepareComponent(*c, obj, *info);
    if (auto en = cj.find("enabled"); en != cj.end()) {
      if (!en->is_boolean()) throw LoadError(path() + ": " + info->name + ".enabled: expected true or false");
      c->enabled_ = en->get<bool>();
    }
    // The raw pointer is taken before c is moved from. It stays valid afterwards, since moving a
    // unique_ptr does not move the component.
    pending_.push_back({c.get(), &cj});
    obj.components_.push_back(std::move(c));
  }

  World& world_;
  const ClassRegistry& classes_;
  AssetDatabase& assets_;
  std::vector<Pending> pending_;
};

// Data the physics would refuse is named when the file is read (so that the content build rejects it); the
// physics then leaves the object out when it runs.
void World::reportPhysicsFaults(const SceneObject& root, const std::string& file) {
  // Faults are only logged here. Both callers go on and return what they built.
  for (auto& line : validatePhysics(root, strictContent_)) log_.error(file + ": " + line);
}

// Turns scene text into a complete but unopened scene, owned by the caller and not yet in scenes_.
// Any standard exception on the way is logged with the file name and gives null, and the partly
// built scene is freed.
std::unique_ptr<Scene> World::buildScene(const std::string& name, const std::string& path,
                                         const std::string& text, const std::string& file) {
  try {
    auto doc = nlohmann::json::parse(text);
    checkFormat(doc);
    // This runs after checkFormat(), so a file of a newer format is reported by its version and
    // not by keys this reader does not know.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != "objects") throw LoadError(it.key() + ": unknown key");
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) throw LoadError("objects: missing or not a list");
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->path_ = path;
    ObjectBuilder builder(*this, classes_, assets_);
    // Every root is built before any field is loaded, so a component in the first root can refer
    // to an object in the last.
    for (auto& oj : *objs) scene->roots_.push_back(builder.build(oj, "objects"));
    builder.applyFields(scene->roots());
    for (auto& r : scene->roots_) reportPhysicsFaults(*r, file);
    std::vector<SceneObject*> tree;
    for (auto& r : scene->roots_) {
      // An explicit stack visits the whole tree below each root. The stored pointer survives
      // handing the scene on, because only the unique_ptr moves and not the Scene itself.
      std::vector<SceneObject*> stack{r.get()};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene.get();
        for (auto& c : o->children_) stack.push_back(c.get());
      }
    }
    return scene;
  } catch (const nlohmann::json::parse_error& e) {
    log_.error(file + ": not valid JSON: " + e.what());
  } catch (const std::exception& e) {
    log_.error(file + ": " + e.what());
  }
  return nullptr;
}

// Returns null after logging when the text cannot be built. The trial object is discarded; the
// template keeps the JSON, from which instantiate() builds each copy anew.
std::shared_ptr<const Template> World::parseTemplate(const std::string& text, const std::string& file) {
  try {
    auto doc = nlohmann::json::parse(text);
    checkFormat(doc);
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != "root") throw LoadError(it.key() + ": unknown key");
    auto root = doc.find("root");
    if (root == doc.end() || !root->is_object()) throw LoadError("root: missing or not an object");
    // Build it once so that a bad template is refused when it is read, not when it is copied.
    ObjectBuilder builder(*this, classes_, assets_);
    auto obj = builder.build(*root, "root");
    builder.applyFields({obj.get()});
    reportPhysicsFaults(*obj, file);
    auto t = std::make_shared<Template>();
    t->name = sceneNameOf(file);
    t->file = file;
    // Moved out last, because building and field loading both read this description in place.
    t->root = std::move(*root);
    return t;
  } catch (const nlohmann::json::parse_error& e) {
    log_.error(file + ": not valid JSON: " + e.what());
  } catch (const std::exception& e) {
    log_.error(file + ": " + e.what());
  }
  return nullptr;
}

// A failure does not end the loop, so one run logs the faults of all the templates in the source.
// A template that cannot be read counts as a failure too.
bool World::checkTemplates(const AssetSource& source) {
  bool allBuild = true;
  for (const std::string& entry : source.entryNames()) {
    if (!entry.starts_with("templates/") || !entry.ends_with(".template")) continue;
    std::optional<std::string> text = source.read(entry);
    if (!text || !parseTemplate(*text, source.sourceName() + ":" + entry)) allBuild = false;
  }
  return allBuild;
}

// Position and rotation replace those in the template, while its scale is kept. A failed build is
// logged and gives null. References in a template resolve only within the copy, since its root is
// the only one passed to applyFields().
SceneObject* World::instantiate(const Template& t, Vec3 position, Quat rotation) {
  try {
    ObjectBuilder builder(*this, classes_, assets_);
    auto obj = builder.build(t.root, "root");
    builder.applyFields({obj.get()});
    obj->localPosition_ = position;
    obj->localRotation_ = rotation.normalized();
    return adoptCopy(std::move(obj), nullptr);
  } catch (const std::exception& e) {
    log_.error(t.file + ": " + e.what());
    return nullptr;
  }
}

// Unlike the overload above, this keeps the position and rotation written in the template.
SceneObject* World::instantiate(const Template& t, SceneObject* parent) {
  try {
    ObjectBuilder builder(*this, classes_, assets_);
    auto obj = builder.build(t.root, "root");
    builder.applyFields({obj.get()});
    return adoptCopy(std::move(obj), parent);
  } catch (const std::exception& e) {
    log_.error(t.file + ": " + e.what());
    return nullptr;
  }
}

namespace {
// Lead from each original to its copy. They are filled while the tree is cloned and then used to
// redirect references.
struct CloneMaps {
  std::map<const SceneObject*, SceneObject*> objects;
  std::map<const Component*, Component*> components;
};
}  // namespace

SceneObject* World::instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
  auto root = cloneTree(original);
  root->localPosition_ = position;
  root->localRotation_ = rotation.normalized();
  return adoptCopy(std::move(root), nullptr);
}

SceneObject* World::instantiate(const SceneObject& original, SceneObject* parent) {
  return adoptCopy(cloneTree(original), parent);
}

// Copies a tree in two passes: first objects and components with their field values as they are,
// then the references among them. If a door refers to its own handle and to a player outside the
// tree, the copied door refers to the copied handle and to the same player. The result has no
// parent until adoptCopy() takes it.
std::unique_ptr<SceneObject> World::cloneTree(const SceneObject& original) {
  CloneMaps maps;
  // A std::function because the lambda has to call itself for the children.
  std::function<std::unique_ptr<SceneObject>(const SceneObject&, SceneObject*)> clone =
      [&](const SceneObject& src, SceneObject* newParent) {
        auto o = std::unique_ptr<SceneObject>(new SceneObject(*this, src.name_));
        o->parent_ = newParent;
        o->tag_ = src.tag_;
        o->activeSelf_ = src.activeSelf_;
        o->localPosition_ = src.localPosition_;
        o->localRotation_ = src.localRotation_;
        o->localScale_ = src.localScale_;
        maps.objects[&src] = o.get();
        for (auto& sc : src.components_) {
          const ClassInfo& info = sc->classInfo();
          auto c = info.create();
          prepareComponent(*c, *o, info);
          c->enabled_ = sc->enabled_;
          // Copied references still point at the originals here; the remap below redirects them.
          for (auto& f : info.fields) f.copy(*c, *sc);
          maps.components[sc.get()] = c.get();
          o->components_.push_back(std::move(c));
        }
        for (auto& ch : src.children_) o->children_.push_back(clone(*ch, o.get()));
        return o;
      };
  auto root = clone(original, nullptr);
  // A pointer that is not in the map, including null, is returned unchanged, so references out of
  // the tree are kept.
  Remap remap{[&](SceneObject* o) -> SceneObject* {
                auto it = maps.objects.find(o);
                return it == maps.objects.end() ? o : it->second;
              },
              [&](Component* c) -> Component* {
                auto it = maps.components.find(c);
                return it == maps.components.end() ? c : it->second;
              }};
  // This has to wait for the whole tree, since a component may refer to an object cloned after it.
  // The map is ordered by address, so components are not visited in tree order.
  for (auto& [src, dst] : maps.components)
    for (auto& f : dst->classInfo().fields) f.remap(*dst, remap);
  return root;
}

// ---------------------------------------------------------------------------------------------------------------
// Scene loading

Scene* World::activeScene() const {
  // The fallback below also applies after the active scene has been unloaded, because
  // completeSceneOperations() then clears active_. Other scenes that are still open are not
  // promoted.
  if (active_) return active_;
  // A world that has opened no scene yet gets an empty one, so that objects made in code have a home.
  auto* self = const_cast<World*>(this);
  auto scene = std::make_unique<Scene>();
  scene->open_ = true;
  self->active_ = scene.get();
  self->scenes_.push_back(std::move(scene));
  return self->active_;
}

// Reads and builds the scene during this call; only its opening is put off. The result is null
// when there is no such entry, an operation already done but not ok when the build fails, and
// otherwise an operation that waits in pendingLoads_.
std::shared_ptr<SceneOperation> World::requestLoad(const std::string& name,
                                                   std::optional<AssetDatabase::Entry> entry, LoadMode mode,
                                                   bool atOnce) {
  if (!entry) {
    log_.error("Scene '" + name +
               "' couldn't be loaded because it is not in the game's content or in an open " + "bundle.");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  op->name_ = sceneNameOf(entry->path);
  std::string file = entry->source->sourceName() + ":" + entry->path;
  auto scene = buildScene(op->name_, entry->path, entry->text, file);
  if (!scene) {
    op->ok_ = false;
    op->markDone();
    return op;
  }
  pendingLoads_.push_back({op, std::move(scene), mode, atOnce, time_.frameCount()});
  return op;
}

std::shared_ptr<SceneOperation> World::loadSceneAsync(std::string_view name, LoadMode mode) {
  return requestLoad(std::string(name), assets_.findScene(name), mode, false);
}

std::shared_ptr<SceneOperation> World::loadSceneAsyncByPath(std::string_view path, LoadMode mode) {
  return requestLoad(std::string(path), assets_.findEntry(path), mode, false);
}

// True means the scene was built and queued. The scenes now open stay until performSceneSwap()
// runs.
bool World::loadScene(std::string_view name) {
  auto op = requestLoad(std::string(name), assets_.findScene(name), LoadMode::Replace, true);
  return op && op->ok();
}

// The scene is looked up now to report a wrong name, and again by name when the unload is carried
// out, as it may have gone by then.
std::shared_ptr<SceneOperation> World::unloadSceneAsync(std::string_view name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name_ == name; });
  if (it == scenes_.end()) {
    log_.error("Scene '" + std::string(name) + "' couldn't be unloaded because it is not open.");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  op->name_ = std::string(name);
  pendingUnloads_.push_back({op, std::string(name), time_.frameCount()});
  return op;
}

// Adds the scene to the open ones and activates its active roots. It leaves active_ alone, so an
// added scene does not become the active one.
void World::openScene(std::unique_ptr<Scene> scene) {
  Scene* raw = scene.get();
  raw->open_ = true;
  navigation_->invalidate();
  scenes_.push_back(std::move(scene));
  // The index and the freshly read size keep this loop valid even if activating a root adds
  // further roots to the scene.
  for (size_t i = 0; i < raw->roots_.size(); ++i) {
    SceneObject& r = *raw->roots_[i];
    if (r.activeSelf_) activateTree(r);
  }
}

// Carries out requests from earlier frames: one made in frame 10 is handled in frame 11 at the
// earliest. A replacing load is only marked done here, which is the sign performSceneSwap() looks
// for before it opens the scene.
void World::completeSceneOperations() {
  const uint64_t frame = time_.frameCount();
  for (auto& p : pendingLoads_) {
    if (p.atOnce || p.op->isDone() || p.requestedFrame >= frame) continue;
    if (p.mode == LoadMode::Add) {
      openScene(std::move(p.scene));
    } else if (p.mode == LoadMode::AddSwitchedOff) {
      // Joins the list without openScene(), so none of its roots are activated.
      scenes_.push_back(std::move(p.scene));
    }
    p.op->markDone();
  }
  // Replacing loads stay queued although they are done, because performSceneSwap() still needs
  // their scenes.
  std::erase_if(pendingLoads_, [](auto& p) { return p.mode != LoadMode::Replace && p.op->isDone(); });
  for (auto& u : pendingUnloads_) {
    if (u.requestedFrame >= frame) continue;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name_ == u.name; });
    if (it != scenes_.end()) {
      for (auto& r : (*it)->roots_) destroy(r.get());
      purge();
      // Cleared before the scene is freed, so that activeScene() makes a new one instead of
      // returning a dangling pointer.
      if (active_ == it->get()) active_ = nullptr;
      scenes_.erase(
          std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name_ == u.name; }));
      navigation_->invalidate();
    }
    // Also reached when the scene was already gone, so that whoever waits on the operation is not
    // left waiting.
    u.op->markDone();
  }
  std::erase_if(pendingUnloads_, [](auto& u) { return u.op->isDone(); });
}

// Replaces all open scenes, added ones included, with the scene of one ready load. Without a ready
// load nothing changes.
void World::performSceneSwap() {
  // The last replacing load that is ready wins.
  auto ready = pendingLoads_.end();
  for (auto it = pendingLoads_.begin(); it != pendingLoads_.end(); ++it)
    if (it->mode == LoadMode::Replace && (it->atOnce || it->op->isDone())) ready = it;
  if (ready == pendingLoads_.end()) return;
  PendingLoad load = std::move(*ready);
  // Drops the chosen load and all those queued before it; later requests stay. With loads A, B and
  // C queued and B chosen, only C remains.
  pendingLoads_.erase(pendingLoads_.begin(), ready + 1);
  for (auto& s : scenes_)
    for (auto& r : s->roots_) destroy(r.get());
  purge();
  scenes_.clear();
  // Set before openScene(), so that anything asking for the active scene during activation gets
  // the new one and not the scene just freed.
  active_ = load.scene.get();
  load.op->markDone();
  openScene(std::move(load.scene));
}

// Unlike activeScene(), this does not create a scene; with none active the name is empty.
std::string World::activeSceneName() const {
  return active_ ? active_->name_ : std::string();
}

// Includes scenes added switched off. The pointers are good only until their scene is unloaded or
// swapped out.
std::vector<const Scene*> World::openScenes() const {
  std::vector<const Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

}  // namespace engine
