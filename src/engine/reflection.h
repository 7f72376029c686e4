/*
 * Turns C++ classes into tables of closures that read, copy and remap fields and call methods by
 * name. ClassRegistry::add creates a ClassInfo and passes a ClassBuilder to the class's reflect,
 * which fills it; a base must be added before a class that inherits from it. Field closures go
 * through FieldTraits, which nests through lists and records. Duplicating a component takes two
 * steps: copy assigns the values, then remap redirects references into the new tree. Bindings keep
 * pointers into the method tables, so registration has to be finished before files load.
 */
#pragma once
// Reflection for components: each class registers its fields and public methods in one place next to the
// class (a static reflect(ClassBuilder<C>&) function). Scene files, template copies, UI bindings and calls by
// method name all go through this registry; an unknown name is an error, never a silent no-op.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/method_info.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace engine {

class ClassRegistry;

// A fault in a data file; the loader adds the file and object to the text.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& what) : std::runtime_error(what) {}
};

// What field readers need while a file loads.
struct LoadContext {
  // Resolves "Root/Child/Grandchild" against the objects of the file being loaded; nullptr when absent.
  std::function<SceneObject*(std::string_view path)> findObject;
  // Asset readers dereference this without a test, so it must be set before a file with a
  // non-empty asset name is read.
  AssetDatabase* assets = nullptr;
  const ClassRegistry* classes = nullptr;
};

// Maps references inside a copied tree to the copy; references to anything else stay.
struct Remap {
  // Called with live, non-null objects only; it must return its argument for an object outside the
  // copied tree, since the result replaces the reference.
  std::function<SceneObject*(SceneObject*)> object;
  std::function<Component*(Component*)> component;
};

// One field with its type erased. The closures cast the Component down with static_cast,
// unchecked, so they may be given only an object of the class they were registered for or of one
// derived from it.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  // Plain assignment: references still point into the source's tree until remap runs, and assets
  // stay shared between both components.
  std::function<void(Component& dst, const Component& src)> copy;
  std::function<void(Component&, const Remap&)> remap;
};

// Bits to be combined: a class that overrides onFrame and onLateFrame has hooks 2 | 4 = 6.
enum HookMask : unsigned { kHookFixed = 1, kHookFrame = 2, kHookLate = 4 };

struct ClassInfo {
  std::string name;
  // A type_index has no empty state, so void stands in until add sets the real type.
  std::type_index type = typeid(void);
  bool behaviour = false;
  unsigned hooks = 0;
  // Start order: lower starts first; the scene order breaks ties.
  int startOrder = 0;
  // Empty for an abstract class, so test it before calling.
  std::function<std::unique_ptr<Component>()> create;
  // Own and inherited fields in the order reflect declared them. Lookup returns the first match,
  // so with a repeated name the earlier entry wins.
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Names of the registered classes this one derives from, nearest first.
  std::vector<std::string> bases;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
  bool isA(std::string_view className) const;
};

// Field readers by C++ type. Specialisations below cover numbers, text, vectors, colours, references, assets,
// lists and records (structs with a static reflect(RecordBuilder<R>&)).
template <class T, class = void>
struct FieldTraits;

template <class R>
class RecordBuilder;

// The table for a plain struct. It has no copy closure because a record is copied whole, as the
// value of the field that holds it.
template <class R>
struct RecordInfo {
  struct Field {
    std::string name;
    std::function<void(R&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(R&, const Remap&)> remap;
  };
  std::vector<Field> fields;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo<R>& info) : info_(info) {}
  template <class F>
  RecordBuilder& field(const char* name, F R::*member) {
    info_.fields.push_back({name,
                            [member](R& r, const nlohmann::json& j, LoadContext& ctx) {
                              FieldTraits<F>::load(r.*member, j, ctx);
                            },
                            [member](R& r, const Remap& m) { FieldTraits<F>::remap(r.*member, m); }});
    return *this;
  }

 private:
  // The builder only borrows the table, which must outlive it.
  RecordInfo<R>& info_;
};

// Holds when T has a reflect that accepts a RecordBuilder<T>. A component's reflect takes a
// ClassBuilder instead, so components do not match.
template <class T>
concept Record = requires(RecordBuilder<T>& b) {
  T::reflect(b);
};

namespace detail {
std::string jsonTypeName(const nlohmann::json& j);
// Callers go straight on to use the value after their check, so this must never return.
[[noreturn]] void expected(const char* what, const nlohmann::json& j);
float number(const nlohmann::json& j);
std::vector<float> numbers(const nlohmann::json& j, size_t minCount, size_t maxCount, const char* what);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void load(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) detail::expected("true or false", j);
    v = j.get<bool>();
  }
  static void remap(bool&, const Remap&) {}
};

template <>
struct FieldTraits<int> {
  static void load(int& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_number_integer()) {
      auto x = j.get<long long>();
      // Read as 64 bits first, so that 3000000000 is refused here instead of wrapping to a
      // negative int.
      if (x < INT32_MIN || x > INT32_MAX) throw LoadError("the number is out of range");
      v = static_cast<int>(x);
      return;
    }
    // Accepts a whole number written with a fraction part: 3.0 loads as 3, while 3.5 truncates to
    // 3, differs from the original and is refused.
    if (j.is_number_float() &&
        j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
      v = static_cast<int>(j.get<double>());
      return;
    }
    detail::expected("a whole number", j);
  }
  static void remap(int&, const Remap&) {}
};

template <>
struct FieldTraits<float> {
  // Any JSON number will do, so 2 loads as 2.0f.
  static void load(float& v, const nlohmann::json& j, LoadContext&) { v = detail::number(j); }
  static void remap(float&, const Remap&) {}
};

template <>
struct FieldTraits<std::string> {
  static void load(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) detail::expected("a text", j);
    v = j.get<std::string>();
  }
  static void remap(std::string&, const Remap&) {}
};

template <>
struct FieldTraits<Vec2> {
  static void load(Vec2& v, const nlohmann::json& j, LoadContext&) {
    auto n = detail::numbers(j, 2, 2, "[x, y]");
    v = {n[0], n[1]};
  }
  static void remap(Vec2&, const Remap&) {}
};

template <>
struct FieldTraits<Vec3> {
  static void load(Vec3& v, const nlohmann::json& j, LoadContext&) {
    auto n = detail::numbers(j, 3, 3, "[x, y, z]");
    v = {n[0], n[1], n[2]};
  }
  static void remap(Vec3&, const Remap&) {}
};

template <>
struct FieldTraits<Quat> {
  static void load(Quat& v, const nlohmann::json& j, LoadContext&) {
    auto n = detail::numbers(j, 4, 4, "[x, y, z, w]");
    // Normalised on load, so a file may hold rounded components or ones of another length: [0, 0,
    // 2, 0] becomes [0, 0, 1, 0].
    v = Quat{n[0], n[1], n[2], n[3]}.normalized();
  }
  static void remap(Quat&, const Remap&) {}
};

template <>
struct FieldTraits<Color> {
  static void load(Color& v, const nlohmann::json& j, LoadContext&) {
    auto n = detail::numbers(j, 3, 4, "[r, g, b] or [r, g, b, a]");
    // Alpha is optional and defaults to opaque: [1, 0, 0] loads as {1, 0, 0, 1}.
    v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
  }
  static void remap(Color&, const Remap&) {}
};

template <>
struct FieldTraits<Rect> {
  static void load(Rect& v, const nlohmann::json& j, LoadContext&) {
    auto n = detail::numbers(j, 4, 4, "[x, y, width, height]");
    v = {n[0], n[1], n[2], n[3]};
  }
  static void remap(Rect&, const Remap&) {}
};

namespace detail {
// The object a reference field names by path; nullptr for null or an empty path (a reference left unset).
SceneObject* referencedObject(const nlohmann::json& j, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldTraits<Ref<SceneObject>> {
  static void load(Ref<SceneObject>& v, const nlohmann::json& j, LoadContext& ctx) {
    v = detail::referencedObject(j, ctx);
  }
  static void remap(Ref<SceneObject>& v, const Remap& m) {
    // A reference whose target is gone tests false and stays untouched, so the remap function
    // never sees a dead object.
    if (v.rawPointer() && v) v = m.object(v.get());
  }
};

// Chosen for references to Component and its subclasses. The file names only the object; the
// field's type decides which of its components is meant.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    SceneObject* o = detail::referencedObject(j, ctx);
    if (!o) {
      v = nullptr;
      return;
    }
    T* c = o->component<T>();
    if (!c)
      throw LoadError("the object at '" + j.get<std::string>() + "' has no component of the field's type");
    v = c;
  }
  static void remap(Ref<T>& v, const Remap& m) {
    // The remap function deals in Component pointers, so the result is cast back to T; one that is
    // not a T leaves the reference unset.
    if (v) v = dynamic_cast<T*>(m.component(v.get()));
  }
};

// Assets are written by name and looked up when the file loads.
template <class A, std::shared_ptr<A> (AssetDatabase::*Find)(std::string_view)>
struct AssetFieldTraits {
  // Null and "" clear the field, while an unknown name is an error. Find is a template argument,
  // so each asset type gets its own lookup without repeating these checks.
  static void load(std::shared_ptr<A>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) detail::expected("an asset name", j);
    v = (ctx.assets->*Find)(j.get<std::string>());
    if (!v) throw LoadError("no asset named '" + j.get<std::string>() + "'");
  }
  // Assets are not part of the object tree, so a copy goes on sharing them.
  static void remap(std::shared_ptr<A>&, const Remap&) {}
};

template <>
struct FieldTraits<std::shared_ptr<Material>> : AssetFieldTraits<Material, &AssetDatabase::material> {};
template <>
struct FieldTraits<std::shared_ptr<const Shader>> : AssetFieldTraits<const Shader, &AssetDatabase::shader> {};
template <>
struct FieldTraits<std::shared_ptr<const Template>>
    : AssetFieldTraits<const Template, &AssetDatabase::findTemplate> {};
template <>
struct FieldTraits<std::shared_ptr<const Sprite>> : AssetFieldTraits<const Sprite, &AssetDatabase::sprite> {};
template <>
struct FieldTraits<std::shared_ptr<const Texture>>
    : AssetFieldTraits<const Texture, &AssetDatabase::texture> {};
template <>
struct FieldTraits<std::shared_ptr<const AudioClip>>
    : AssetFieldTraits<const AudioClip, &AssetDatabase::clip> {};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void load(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) detail::expected("a list", j);
    // Filled on the side and moved in at the end, so a fault in an element leaves the old list as
    // it was. Elements start value-initialised, which gives a record's omitted fields their
    // defaults.
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::load(out[i], j[i], ctx);
      } catch (const LoadError& e) {
        // Adds the position, counted from 0: a text as the third number gives "[2]: expected a
        // number, found a text".
        throw LoadError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(out);
  }
  static void remap(std::vector<T>& v, const Remap& m) {
    for (auto& x : v) FieldTraits<T>::remap(x, m);
  }
};

template <Record R>
struct FieldTraits<R> {
  static const RecordInfo<R>& info() {
    // Built once, on first use, and then shared by all fields of this record type.
    static const RecordInfo<R> built = [] {
      RecordInfo<R> i;
      RecordBuilder<R> b(i);
      R::reflect(b);
      return i;
    }();
    return built;
  }
  // Walks the keys of the file, not the fields of the record, so a field the file omits keeps its
  // present value and an unknown key is caught.
  static void load(R& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) detail::expected("a record", j);
    const auto& fi = info();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const typename RecordInfo<R>::Field* f = nullptr;
      for (auto& x : fi.fields)
        if (x.name == it.key()) f = &x;
      if (!f) throw LoadError("unknown field '" + it.key() + "'");
      try {
        f->load(v, it.value(), ctx);
      } catch (const LoadError& e) {
        // Names pile up from the inside out, which yields a path such as "stops: [1]: speed:
        // expected a number, found null".
        throw LoadError(it.key() + ": " + e.what());
      }
    }
  }
  static void remap(R& v, const Remap& m) {
    for (auto& f : info().fields) f.remap(v, m);
  }
};

namespace detail {
// Left undefined on purpose: registering a method whose parameter type has no specialisation fails
// to compile.
template <class A>
struct ArgOf;
template <>
struct ArgOf<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int get(const MethodArg& a) { return std::get<int>(a); }
};
template <>
struct ArgOf<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const MethodArg& a) { return std::get<float>(a); }
};
template <>
struct ArgOf<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const MethodArg& a) { return std::get<bool>(a); }
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  // Refers to the text inside the argument, so it is valid only as long as that argument lives.
  static const std::string& get(const MethodArg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgOf<SceneObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  // Null when the object was never set or has been destroyed, so a method that takes a
  // SceneObject* must expect null.
  static SceneObject* get(const MethodArg& a) { return std::get<Ref<SceneObject>>(a).get(); }
};

// Finds overridden hooks at compile time. &C::onFrame has type void (Behaviour::*)() as long as no
// class below Behaviour redeclares it; an override in C or in a class between them changes the
// type and sets the bit. Classes that are not Behaviours get 0.
template <class C>
unsigned hookMask() {
  unsigned m = 0;
  if constexpr (std::is_base_of_v<Behaviour, C>) {
    if constexpr (!std::is_same_v<decltype(&C::onFixedStep), void (Behaviour::*)()>) m |= kHookFixed;
    if constexpr (!std::is_same_v<decltype(&C::onFrame), void (Behaviour::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&C::onLateFrame), void (Behaviour::*)()>) m |= kHookLate;
  }
  return m;
}
}  // namespace detail

template <class C>
class ClassBuilder {
 public:
  ClassBuilder(ClassInfo& info, const ClassRegistry& registry) : info_(info), registry_(registry) {}

  // Owner may be a base of C, since &C::x has the type of the class that declares x. The member
  // pointer is captured by value and applied to whichever component is passed in.
  template <class F, class Owner>
  ClassBuilder& field(const char* name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>);
    info_.fields.push_back(
        {name,
         [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
           FieldTraits<F>::load(static_cast<C&>(c).*member, j, ctx);
         },
         [member](Component& dst, const Component& src) {
           // F must be copy-assignable; this assignment is all that a template copy does for the
           // field before remap.
           static_cast<C&>(dst).*member = static_cast<const C&>(src).*member;
         },
         [member](Component& c, const Remap& m) { FieldTraits<F>::remap(static_cast<C&>(c).*member, m); }});
    return *this;
  }

  template <class Owner>
  ClassBuilder& method(const char* name, void (Owner::*fn)()) {
    info_.methods.push_back(
        {name, ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }

  // Takes one parameter by value or by const reference: const std::string& is stripped to
  // std::string to pick the ArgOf that gives the kind and unpacks the value.
  template <class Owner, class A>
  ClassBuilder& method(const char* name, void (Owner::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.methods.push_back({name, detail::ArgOf<Arg>::kind, [fn](Component& c, const MethodArg& a) {
                               (static_cast<C&>(c).*fn)(detail::ArgOf<Arg>::get(a));
                             }});
    return *this;
  }

  // 0 counts as not set, so inherits may replace it with the base's order; a call after inherits
  // always has the last word.
  ClassBuilder& startOrder(int order) {
    info_.startOrder = order;
    return *this;
  }

  // Takes the fields and methods a registered base class declares.
  template <class Base>
  ClassBuilder& inherits();

 private:
  ClassInfo& info_;
  const ClassRegistry& registry_;
};

class ClassRegistry {
 public:
  // Registers C under the name that data files use. The returned reference stays valid while the
  // registry lives.
  template <class C>
  ClassInfo& add(std::string name) {
    // Held by pointer so that its address survives growth of classes_; both maps and the callers
    // of find keep raw pointers to it.
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = typeid(C);
    info->behaviour = std::is_base_of_v<Behaviour, C>;
    info->hooks = detail::hookMask<C>();
    // An abstract class can still be registered, to be looked up and inherited from, but create
    // stays empty.
    if constexpr (!std::is_abstract_v<C>) info->create = [] { return std::unique_ptr<Component>(new C()); };
    // A class without its own reflect is registered with no fields or methods. One found in a base
    // does not count, because it takes the base's builder; use inherits to take over the base's
    // entries.
    if constexpr (requires(ClassBuilder<C> & b) { C::reflect(b); }) {
      ClassBuilder<C> b(*info, *this);
      C::reflect(b);
    }
    ClassInfo& ref = *info;
    // Entered only after reflect has returned, so a missing base that makes inherits throw leaves
    // the registry unchanged.
    byName_[ref.name] = info.get();
    byType_[ref.type] = info.get();
    classes_.push_back(std::move(info));
    return ref;
  }

  const ClassInfo* find(std::string_view name) const {
    // The map is keyed by std::string and has no lookup by view, hence the temporary.
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
  }
  template <class C>
  const ClassInfo* find() const {
    auto it = byType_.find(typeid(C));
    return it == byType_.end() ? nullptr : it->second;
  }
  // For a type known only at run time, such as the typeid of a component; it matches that exact
  // type and never a base.
  const ClassInfo* find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
  }

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::string, ClassInfo*> byName_;
  std::unordered_map<std::type_index, ClassInfo*> byType_;
};

template <class C>
template <class Base>
ClassBuilder<C>& ClassBuilder<C>::inherits() {
  static_assert(std::is_base_of_v<Base, C>);
  // Copies the base's entries as they stand now, so whatever is added to the base later does not
  // reach C.
  const ClassInfo* base = registry_.find<Base>();
  if (!base)
    throw std::logic_error("register " + std::string(typeid(Base).name()) + " before its subclasses");
  // The base's accessors cast to Base&, which stays valid for C.
  for (auto& f : base->fields) info_.fields.push_back(f);
  for (auto& m : base->methods) info_.methods.push_back(m);
  // The base goes in before its own bases to keep nearest first: if C inherits B and B inherits A,
  // C gets {B, A}.
  info_.bases.push_back(base->name);
  for (auto& b : base->bases) info_.bases.push_back(b);
  // A base order of 5 reaches C only while C's own is still 0.
  if (info_.startOrder == 0) info_.startOrder = base->startOrder;
  return *this;
}

// Events are written in scene files as lists of bindings.
namespace detail {
// Reads one binding: {"target": path, "component": class, "method": name, "arg": value}. `valueKind` is the
// kind of the event's own value (None for events without one).
EventBinding loadBinding(const nlohmann::json& j, LoadContext& ctx, ArgKind valueKind);
void remapBinding(EventBinding& b, const Remap& m);

// Only the first parameter counts. Types other than float, bool and int report String.
template <class... A>
constexpr ArgKind eventValueKind() {
  if constexpr (sizeof...(A) == 0) {
    return ArgKind::None;
  } else {
    using V = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
    if constexpr (std::is_same_v<V, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<V, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<V, int>)
      return ArgKind::Int;
    else
      return ArgKind::String;
  }
}
}  // namespace detail

template <class... A>
struct FieldTraits<Event<A...>> {
  static void load(Event<A...>& e, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) detail::expected("a list of bindings", j);
    // Loading replaces the bindings the event already had instead of adding to them.
    e.bindings().clear();
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        e.bindings().push_back(detail::loadBinding(j[i], ctx, detail::eventValueKind<A...>()));
      } catch (const LoadError& err) {
        throw LoadError("[" + std::to_string(i) + "]: " + err.what());
      }
    }
  }
  // After a copy the bindings still call the source's components; this moves those inside the
  // copied tree to their counterparts.
  static void remap(Event<A...>& e, const Remap& m) {
    for (auto& b : e.bindings()) detail::remapBinding(b, m);
  }
};

}  // namespace engine
