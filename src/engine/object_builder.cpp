#include "engine/object_builder.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/parallel.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

namespace {
// Scene and template files come from downloaded bundles, so how deep a tree goes must not be theirs to
// decide: building, naming and copying objects all follow the tree. Real scenes stay far below this.
constexpr int kMaxNesting = 256;
}  // namespace

std::unique_ptr<SceneObject> ObjectBuilder::build(const nlohmann::json& j, const std::string& where) {
  return build(j, nullptr, where, 1);
}

namespace {

// What reading field values needs: the assets and classes, and paths resolved against `roots`.
LoadContext fieldContext(AssetDatabase& assets, const ClassRegistry& classes,
                         const std::vector<SceneObject*>& roots) {
  LoadContext ctx;
  ctx.assets = &assets;
  ctx.classes = &classes;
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
  return ctx;
}

}  // namespace

void ObjectBuilder::applyFields(const std::vector<SceneObject*>& roots) {
  LoadContext ctx = fieldContext(assets_, classes_, roots);
  for (const Pending& p : pending_) loadFields(p, ctx);
}

void ObjectBuilder::loadFields(const Pending& p, LoadContext& ctx) {
  const ClassInfo& info = p.component->classInfo();
  for (auto it = p.json->begin(); it != p.json->end(); ++it) {
    if (it.key() == "type" || it.key() == "enabled") continue;
    const FieldInfo* f = info.field(it.key());
    if (!f)
      throw LoadError(p.component->object().path() + ": " + info.name + ": unknown field '" + it.key() + "'");
    try {
      f->load(*p.component, it.value(), ctx);
    } catch (const LoadError& e) {
      throw LoadError(p.component->object().path() + ": " + info.name + "." + it.key() + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
      throw LoadError(p.component->object().path() + ": " + info.name + "." + it.key() + ": " + e.what());
    }
  }
}

// An object's path is made only for an error line, so that a deep tree costs no path at every level.
std::unique_ptr<SceneObject> ObjectBuilder::build(const nlohmann::json& j, SceneObject* parent,
                                                  const std::string& where, int depth, bool withChildren) {
  auto whereHere = [&] { return parent ? parent->path() : where; };
  if (!j.is_object()) throw LoadError(whereHere() + ": expected an object description");
  auto nameIt = j.find("name");
  if (nameIt == j.end() || !nameIt->is_string())
    throw LoadError(whereHere() + ": name: missing or not a text");
  if (depth > kMaxNesting)
    throw LoadError(whereHere() + ": children: objects are nested deeper than " +
                    std::to_string(kMaxNesting) + " levels");
  auto obj = makeObject(nameIt->get<std::string>());
  obj->parent_ = parent;
  auto path = [&obj] { return obj->path(); };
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
        Vec3 e;
        FieldTraits<Vec3>::load(e, it.value(), plain);
        obj->localRotation_ = Quat::euler(e);
      } else if (key == "scale") {
        FieldTraits<Vec3>::load(obj->localScale_, it.value(), plain);
      } else {
        throw LoadError("unknown key");
      }
    } catch (const LoadError& e) {
      throw LoadError(path() + ": " + key + ": " + e.what());
    }
  }
  if (auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) throw LoadError(path() + ": components: expected a list");
    for (auto& cj : *comps) addComponent(*obj, cj);
  }
  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) throw LoadError(path() + ": children: expected a list");
    if (withChildren)
      for (auto& kj : *kids) obj->children_.push_back(build(kj, obj.get(), where, depth + 1));
  }
  return obj;
}

namespace {

std::vector<SceneObject*> pointersTo(const std::vector<std::unique_ptr<SceneObject>>& objects) {
  std::vector<SceneObject*> out;
  out.reserve(objects.size());
  for (const auto& o : objects) out.push_back(o.get());
  return out;
}

// The objects a description holds, itself among them, counted as deep as a build would go; `counts` gets
// the count of every description on the way.
size_t objectsIn(const nlohmann::json& j, int depth,
                 std::unordered_map<const nlohmann::json*, size_t>& counts) {
  size_t n = 1;
  auto kids = j.is_object() && depth < kMaxNesting ? j.find("children") : j.end();
  if (kids != j.end() && kids->is_array())
    for (const auto& kj : *kids) n += objectsIn(kj, depth + 1, counts);
  counts[&j] = n;
  return n;
}

// A part of fewer objects than this is not worth a thread.
constexpr size_t kSmallestPart = 64;

}  // namespace

std::vector<std::unique_ptr<SceneObject>> ObjectBuilder::buildRoots(const nlohmann::json& objects,
                                                                    const std::string& where) {
  if (use_ == Use::Detached) return buildInParts(objects, where);
  std::vector<std::unique_ptr<SceneObject>> roots;
  for (const auto& oj : objects) roots.push_back(build(oj, where));
  applyFields(pointersTo(roots));
  return roots;
}

// One part of a detached build: an object with all below it, or, for a large tree, an object alone whose
// children are parts of their own. The parts are listed in the order a build in one go meets them, so the
// first part that fails holds the fault that build would raise.
struct ObjectBuilder::Part {
  const nlohmann::json* json;
  // The part that holds the parent object; none for a root.
  size_t parent;
  int depth;
  bool alone;
  ObjectBuilder builder;
  std::unique_ptr<SceneObject> built;
  SceneObject* object = nullptr;
  std::exception_ptr fault;
};

std::vector<std::unique_ptr<SceneObject>> ObjectBuilder::buildInParts(const nlohmann::json& objects,
                                                                      const std::string& where) {
  constexpr size_t kRoot = static_cast<size_t>(-1);
  std::unordered_map<const nlohmann::json*, size_t> counts;
  size_t total = 0;
  for (const auto& oj : objects) total += objectsIn(oj, 1, counts);
  const size_t largest = std::max(total / 32, kSmallestPart);

  std::vector<Part> parts;
  auto plan = [&](auto&& self, const nlohmann::json& j, size_t parent, int depth) -> void {
    const bool alone = counts.at(&j) > largest;
    parts.push_back(
        {&j, parent, depth, alone, ObjectBuilder(world_, classes_, assets_, use_), {}, nullptr, {}});
    if (!alone) return;
    const size_t selfIndex = parts.size() - 1;
    for (const auto& kj : *j.find("children")) self(self, kj, selfIndex, depth + 1);
  };
  for (const auto& oj : objects) plan(plan, oj, kRoot, 1);

  auto buildPart = [&](Part& part) {
    SceneObject* parent = part.parent == kRoot ? nullptr : parts[part.parent].object;
    // Under a parent that did not build, there is nothing to build; the parent's fault comes first.
    if (part.parent != kRoot && !parent) return;
    try {
      part.built = part.builder.build(*part.json, parent, where, part.depth, !part.alone);
      part.object = part.built.get();
    } catch (...) {
      part.fault = std::current_exception();
    }
  };
  // The objects standing alone first, in order, so that every part finds its parent built.
  for (Part& part : parts)
    if (part.alone) buildPart(part);
  std::vector<size_t> rest;
  for (size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].alone) rest.push_back(i);
  const size_t threads = threadsFor(total, kSmallestPart * 2);
  forEachOnThreads(rest.size(), threads, [&](size_t k) { buildPart(parts[rest[k]]); });
  for (const Part& part : parts)
    if (part.fault) std::rethrow_exception(part.fault);

  std::vector<std::unique_ptr<SceneObject>> roots;
  for (Part& part : parts) {
    if (part.parent == kRoot)
      roots.push_back(std::move(part.built));
    else
      parts[part.parent].object->children_.push_back(std::move(part.built));
  }
  // Fields component by component, in the order a build in one go reads them.
  const std::vector<SceneObject*> rootPointers = pointersTo(roots);
  const LoadContext ctx = fieldContext(assets_, classes_, rootPointers);
  std::vector<const Pending*> pending;
  for (const Part& part : parts)
    for (const Pending& p : part.builder.pending_) pending.push_back(&p);
  std::vector<std::exception_ptr> faults(pending.size());
  forEachOnThreads(pending.size(), threads, [&](size_t i) {
    // Field readers may use the context as they go; each component gets its own.
    LoadContext own = ctx;
    try {
      loadFields(*pending[i], own);
    } catch (...) {
      faults[i] = std::current_exception();
    }
  });
  for (const std::exception_ptr& fault : faults)
    if (fault) std::rethrow_exception(fault);
  return roots;
}

std::unique_ptr<SceneObject> ObjectBuilder::makeObject(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(world_, std::move(name)));
}

void ObjectBuilder::addComponent(SceneObject& obj, const nlohmann::json& cj) {
  auto path = [&obj] { return obj.path(); };
  if (!cj.is_object()) throw LoadError(path() + ": components: expected a component description");
  auto t = cj.find("type");
  if (t == cj.end() || !t->is_string()) throw LoadError(path() + ": components: type: missing");
  const ClassInfo* info = classes_.find(t->get<std::string>());
  if (!info) throw LoadError(path() + ": unknown component type '" + t->get<std::string>() + "'");
  if (!info->create) throw LoadError(path() + ": '" + info->name + "' cannot be placed on its own");
  auto c = info->create();
  if (use_ == Use::InWorld) {
    world_.prepareComponent(*c, obj, *info);
  } else {
    c->object_ = &obj;
    c->class_ = info;
  }
  if (auto en = cj.find("enabled"); en != cj.end()) {
    if (!en->is_boolean()) throw LoadError(path() + ": " + info->name + ".enabled: expected true or false");
    c->enabled_ = en->get<bool>();
  }
  pending_.push_back({c.get(), &cj});
  obj.components_.push_back(std::move(c));
}

}  // namespace engine
