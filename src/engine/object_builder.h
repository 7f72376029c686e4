#pragma once
// Builds objects from their descriptions in the scene-file format in two passes: first every object and
// component, then the field values, so that references may point anywhere inside the file. A fault is a
// LoadError naming the object and the field.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetDatabase;
class ClassRegistry;
class Component;
struct LoadContext;
class SceneObject;
class World;

class ObjectBuilder {
 public:
  // What is built detached stays out of the world: the physics does not keep it and it takes no place in the
  // world's order of components, so that any thread may build it, to be checked or placed in the world later.
  enum class Use { InWorld, Detached };

  ObjectBuilder(World& world, const ClassRegistry& classes, AssetDatabase& assets, Use use = Use::InWorld)
      : world_(world), classes_(classes), assets_(assets), use_(use) {}

  // A root object described by j; `where` names the list it sits in for the error line.
  std::unique_ptr<SceneObject> build(const nlohmann::json& j, const std::string& where);
  // Reads the field values of every component built so far; paths resolve against `roots`.
  void applyFields(const std::vector<SceneObject*>& roots);
  // Both passes over the root objects of the list `objects`. A detached build cuts large trees into parts
  // and builds them on a few threads; the objects, and the fault raised when one is wrong, are those a build
  // in one go gives.
  std::vector<std::unique_ptr<SceneObject>> buildRoots(const nlohmann::json& objects,
                                                       const std::string& where);

 private:
  struct Part;
  std::unique_ptr<SceneObject> build(const nlohmann::json& j, SceneObject* parent, const std::string& where,
                                     int depth, bool withChildren = true);
  std::vector<std::unique_ptr<SceneObject>> buildInParts(const nlohmann::json& objects,
                                                         const std::string& where);
  std::unique_ptr<SceneObject> makeObject(std::string name);
  void addComponent(SceneObject& obj, const nlohmann::json& cj);

  struct Pending {
    Component* component;
    const nlohmann::json* json;
  };
  static void loadFields(const Pending& p, LoadContext& ctx);

  World& world_;
  const ClassRegistry& classes_;
  AssetDatabase& assets_;
  const Use use_;
  std::vector<Pending> pending_;
};

}  // namespace engine
