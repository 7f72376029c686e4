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

  // The entry's JSON, from the read-ahead when it read this file; or why it is none in `error`.
  nlohmann::json sceneDocument(const AssetDatabase::Entry& entry, std::string& error);
  std::unique_ptr<Scene> buildScene(const std::string& name, const std::string& path,
                                    const nlohmann::json& doc, const std::string& file);
  // Frees what a load is done with on another thread: taking a map's document apart, or the checked
  // templates of a bundle, holds the main thread several milliseconds.
  void discard(std::shared_ptr<void> garbage);
  void reportPhysicsFaults(const SceneObject& root, const std::string& file);
  std::shared_ptr<SceneOperation> request(const std::string& name, std::optional<AssetDatabase::Entry> entry,
                                          LoadMode mode, bool atOnce);

  World& world_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<PendingUnload> pendingUnloads_;
  std::unique_ptr<ReadAhead> readAhead_;
  // Declared last, so destroyed first: the document being freed.
  std::future<void> discarding_;
};

}  // namespace engine
