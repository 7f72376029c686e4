#include "engine/object_builder.h"

#include <nlohmann/json.hpp>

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

void ObjectBuilder::applyFields(const std::vector<SceneObject*>& roots) {
  LoadContext ctx;
  ctx.assets = &assets_;
  ctx.classes = &classes_;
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
    for (auto it = p.json->begin(); it != p.json->end(); ++it) {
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
        throw LoadError(p.component->object().path() + ": " + info.name + "." + it.key() + ": " + e.what());
      }
    }
  }
}

// An object's path is made only for an error line, so that a deep tree costs no path at every level.
std::unique_ptr<SceneObject> ObjectBuilder::build(const nlohmann::json& j, SceneObject* parent,
                                                  const std::string& where, int depth) {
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
    for (auto& kj : *kids) obj->children_.push_back(build(kj, obj.get(), where, depth + 1));
  }
  return obj;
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
