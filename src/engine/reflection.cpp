/*
 * Non-template half of reflection: lookups in a class's tables, JSON checks shared by the field
 * readers, and event bindings. A bad value ends in a LoadError, to which the readers in the header
 * add the list index or field name on its way out. loadBinding resolves object, component and
 * method in that order, then settles the argument.
 */
#include "engine/reflection.h"

#include "engine/event.h"

namespace engine {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::String:
      return "a text";
    case ArgKind::Object:
      return "an object";
  }
  return "?";
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// The result points into the methods vector and bindings store it, so a class must gain no methods
// once bindings to it exist.
const MethodInfo* ClassInfo::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Compares registered names, not C++ types. One pass is enough because inherits has already
// flattened the whole chain into bases.
bool ClassInfo::isA(std::string_view className) const {
  if (name == className) return true;
  for (auto& b : bases)
    if (b == className) return true;
  return false;
}

namespace detail {

std::string jsonTypeName(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true/false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "a list";
  return "a record";
}

void expected(const char* what, const nlohmann::json& j) {
  throw LoadError(std::string("expected ") + what + ", found " + jsonTypeName(j));
}

float number(const nlohmann::json& j) {
  if (!j.is_number()) expected("a number", j);
  return j.get<float>();
}

std::vector<float> numbers(const nlohmann::json& j, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) expected(what, j);
  std::vector<float> out;
  for (auto& x : j) {
    // One bad element reports the whole list: ["a", 1] read as a Vec2 gives "expected [x, y],
    // found a list".
    if (!x.is_number()) expected(what, j);
    out.push_back(x.get<float>());
  }
  return out;
}

// Null and "" mean an unset reference, while a path that finds nothing is an error, so a misspelt
// path cannot pass as unset.
SceneObject* referencedObject(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
  if (!j.is_string()) expected("an object path", j);
  SceneObject* o = ctx.findObject(j.get<std::string>());
  if (!o) throw LoadError("no object at path '" + j.get<std::string>() + "'");
  return o;
}

EventBinding loadBinding(const nlohmann::json& j, LoadContext& ctx, ArgKind valueKind) {
  if (!j.is_object()) expected("a binding {target, component, method}", j);
  // Without this check a misspelt "arg" would silently turn into passing the event's own value.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
      throw LoadError("unknown key '" + it.key() + "' in a binding");
  auto get = [&](const char* key) -> std::string {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) throw LoadError(std::string(key) + ": missing or not a text");
    return it->get<std::string>();
  };
  std::string target = get("target"), component = get("component"), method = get("method");
  SceneObject* o = ctx.findObject(target);
  if (!o) throw LoadError("no object at path '" + target + "'");
  Component* c = nullptr;
  // A base class name matches too, and the first match in component order wins. The method is then
  // looked up on the component's actual class.
  for (auto& comp : o->components())
    if (comp->classInfo().isA(component)) {
      c = comp.get();
      break;
    }
  if (!c) throw LoadError("the object at '" + target + "' has no " + component);
  const MethodInfo* m = c->classInfo().method(method);
  if (!m) throw LoadError(component + " has no method '" + method + "'");
  EventBinding b;
  b.target = c;
  b.method = m;
  auto arg = j.find("arg");
  if (m->arg == ArgKind::None) {
    if (arg != j.end()) throw LoadError(component + "." + method + " takes no argument");
    return b;
  }
  if (arg == j.end()) {
    // Without "arg" the event's own value is passed on, so the kinds must agree: an Event<float>
    // fits a float method, while an event without a value has kind None and fails here.
    if (valueKind != m->arg)
      throw LoadError(component + "." + method + " needs " + argKindName(m->arg) + " as its argument");
    b.passValue = true;
    return b;
  }
  // Each local has the exact type that ArgOf later takes out with std::get, so a 1 written for a
  // float method is stored as 1.0f, not as an int.
  switch (m->arg) {
    case ArgKind::Int: {
      int v;
      FieldTraits<int>::load(v, *arg, ctx);
      b.argument = v;
      break;
    }
    case ArgKind::Float: {
      float v;
      FieldTraits<float>::load(v, *arg, ctx);
      b.argument = v;
      break;
    }
    case ArgKind::Bool: {
      bool v;
      FieldTraits<bool>::load(v, *arg, ctx);
      b.argument = v;
      break;
    }
    case ArgKind::String: {
      std::string v;
      FieldTraits<std::string>::load(v, *arg, ctx);
      b.argument = v;
      break;
    }
    case ArgKind::Object: {
      Ref<SceneObject> v;
      FieldTraits<Ref<SceneObject>>::load(v, *arg, ctx);
      b.argument = v;
      break;
    }
    case ArgKind::None:
      break;
  }
  return b;
}

void remapBinding(EventBinding& b, const Remap& m) {
  // An unset or destroyed target tests false and is left as it is.
  if (b.target) b.target = m.component(b.target.get());
  if (auto* o = std::get_if<Ref<SceneObject>>(&b.argument); o && *o) *o = m.object(o->get());
}

}  // namespace detail

}  // namespace engine
