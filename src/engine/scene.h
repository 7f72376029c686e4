#pragma once
// An open scene: the root objects that one scene file made, under the scene's name.
#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/scene_object.h"

namespace engine {

class Scene {
 public:
  const std::string& name() const { return name_; }
  // Where the scene came from: "scenes/<Name>.scene" inside a source.
  const std::string& path() const { return path_; }
  std::vector<SceneObject*> roots() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
  }
  // False for a scene added switched off: its objects stay inactive whatever their own flags say.
  bool isOpen() const { return open_; }

 private:
  friend class World;
  friend class ObjectBuilder;
  friend class SceneLoader;
  friend class SceneObject;
  std::string name_;
  std::string path_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  bool open_ = false;
};

// Replace: the new scene replaces every open scene. Add: it joins them; the active scene stays.
// AddSwitchedOff: it joins them held switched off, so that none of its objects is active and none of its
// hooks runs; its objects can be found by path and copied, and a copy runs as any other object.
enum class LoadMode { Replace, Add, AddSwitchedOff };

// A scene load or unload under way. Done in the first frame after the request; a load that failed (a bad
// scene file) is done with ok() false.
class SceneOperation : public AsyncOperation {
 public:
  bool ok() const { return ok_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneLoader;
  bool ok_ = true;
  std::string name_;
};

}  // namespace engine
