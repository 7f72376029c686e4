#pragma once
// Reads scene files and templates and carries out scene loads and unloads for a world: a requested load is
// built at once and waits as a pending load; an added scene opens in the first frame after the request, a
// replacing one swaps in at the end of a frame (the last one ready wins), an unload closes its scene in the
// first frame after the request. The world holds the open scenes; this keeps what is on its way in or out.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/object_builder.h"
#include "engine/scene.h"

namespace engine {

class AssetSource;
class World;

class SceneLoader {
 public:
  explicit SceneLoader(World& world);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // Names resolve over the assets' sources ("scenes/<Name>.scene"); an unknown name logs an error and gives
  // nullptr.
  std::shared_ptr<SceneOperation> loadAsync(std::string_view name, LoadMode mode);
  std::shared_ptr<SceneOperation> loadAsyncByPath(std::string_view path, LoadMode mode);
  // Replaces the open scenes at the end of this frame.
  bool load(std::string_view name);
  // Parses the named scene's file on another thread for a load to come (the latest such file only); the load
  // takes the parse when its file still holds the same text, and reads the file itself otherwise.
  void readAhead(std::string_view name);
  // Builds the scene read ahead on its thread as soon as it is parsed, out of the world, for when every
  // source its names resolve in is open; the load then places what was built in the world, unless a source
  // was added or removed since.
  void buildAhead();
  std::shared_ptr<SceneOperation> unloadAsync(std::string_view name);

  // Parses a template from text; nullptr and one error line when it is not a valid template.
  std::shared_ptr<const Template> parseTemplate(const std::string& text, const std::string& file);
  // Builds every template of a source once; false, with one error line per template that does not build.
  bool checkTemplates(const AssetSource& source);

  // The frame's two scene phases: after the main-thread queue, and at the very end of the frame.
  void completeOperations();
  void performSwap();

 private:
  // Builds a template from its parsed file, out of the world, so that any thread may: nullptr when it is not
  // a valid template. Its fault lines go to `faults`: the one that refuses it, or what the physics would
  // leave out of one that builds.
  std::shared_ptr<const Template> templateFrom(nlohmann::json doc, const std::string& file,
                                               std::vector<std::string>& faults) const;

  struct PendingLoad {
    std::shared_ptr<SceneOperation> op;
    std::unique_ptr<Scene> scene;
    LoadMode mode = LoadMode::Replace;
    bool atOnce = false;
    uint64_t requestedFrame = 0;
  };
  struct PendingUnload {
    std::shared_ptr<SceneOperation> op;
    std::string name;
    uint64_t requestedFrame = 0;
  };

  struct ReadAhead;

  struct BuiltScene {
    // None when the file does not build.
    std::unique_ptr<Scene> scene;
    // The line that refuses the file, or what the physics would leave out of a scene that builds.
    std::vector<std::string> faults;
  };

  // The entry's JSON, from the read-ahead when it read this file; or why it is none in `error`. When the
  // read-ahead also built it, over the sources there are now, `builtAhead` takes what it built.
  nlohmann::json sceneDocument(const AssetDatabase::Entry& entry, std::string& error,
                               std::optional<BuiltScene>& builtAhead);
  BuiltScene buildScene(const std::string& name, const std::string& path, const nlohmann::json& doc,
                        const std::string& file, ObjectBuilder::Use use) const;
  void notePhysicsFaults(const SceneObject& root, const std::string& file,
                         std::vector<std::string>& faults) const;
  // Gives a scene built out of the world its place in it, component by component in the order an in-world
  // build takes them, so that the world's order of components and the physics' come out the same.
  void placeInWorld(Scene& scene);
  // Frees what a load is done with on another thread: taking a map's document apart, or the checked
  // templates of a bundle, holds the main thread several milliseconds.
  void discard(std::shared_ptr<void> garbage);
  std::shared_ptr<SceneOperation> request(const std::string& name, std::optional<AssetDatabase::Entry> entry,
                                          LoadMode mode, bool atOnce);

  World& world_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<PendingUnload> pendingUnloads_;
  std::unique_ptr<ReadAhead> readAhead_;
  // Declared last, so destroyed first: what is being freed.
  std::vector<std::future<void>> discarding_;
};

}  // namespace engine
