#pragma once
// A registered public method of a component, callable by name with at most one argument: what UI bindings,
// events and calls by method name hold on to.
#include <functional>
#include <string>
#include <variant>

#include "engine/ref.h"
#include "engine/scene_object.h"

namespace engine {

using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* argKindName(ArgKind k);

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

}  // namespace engine
