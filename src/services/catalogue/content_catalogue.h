#pragma once
// The remote content catalogue: content keys that resolve to bundle files hosted under remote load paths,
// downloaded and cached by the catalogue itself. The game sets the load paths as runtime properties, asks
// whether the catalogues have changed, downloads the bundles a key needs with progress, and opens the scene
// a key names. Every call gives an operation that completes off the main thread; completion calls are handed
// to the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/main_thread_queue.h"

namespace engine {
class World;
}

namespace services {

enum class CatalogueStatus { None, Succeeded, Failed };

class CatalogueOperation : public engine::AsyncOperation,
                           public std::enable_shared_from_this<CatalogueOperation> {
 public:
  using Completion = std::function<void(CatalogueOperation&)>;

  explicit CatalogueOperation(engine::MainThreadQueue& mainThread) : mainThread_(mainThread) {}

  // None until done.
  CatalogueStatus status() const;
  // Why it failed; empty otherwise.
  std::string error() const;
  // 0..1; 1 once done.
  float percentComplete() const { return progress(); }

  // fn runs on the main thread once the operation is done, also when it is done already (then at the next
  // drain of the queue).
  void onCompleted(Completion fn);
  // Gives up what the operation holds; status and result read as none afterwards.
  void release();

  // For the catalogue that runs it: ends the operation once; later calls lose.
  bool succeed();
  bool fail(std::string error);
  void reportProgress(float fraction) { setProgress(fraction); }

 protected:
  virtual void dropResult() {}
  mutable std::mutex mutex_;

 private:
  bool finish(CatalogueStatus status, std::string error);

  engine::MainThreadQueue& mainThread_;
  CatalogueStatus status_ = CatalogueStatus::None;
  bool released_ = false;
  std::string error_;
  std::vector<Completion> completions_;
};

// The update check: the names of the catalogues whose remote document changed since the cached one.
class CatalogueCheck : public CatalogueOperation {
 public:
  using CatalogueOperation::CatalogueOperation;
  // The list once the check succeeded; none before, after a failure and after release().
  std::optional<std::vector<std::string>> result() const;
  void setResult(std::vector<std::string> names);

 private:
  void dropResult() override;
  std::optional<std::vector<std::string>> result_;
};

class ContentCatalogue {
 public:
  virtual ~ContentCatalogue() = default;

  // The remote load paths take their addresses from the property of their name; set them before any other
  // call.
  virtual void setProperty(std::string name, std::string value) = 0;
  virtual std::shared_ptr<CatalogueCheck> checkForUpdates() = 0;
  // Done at once (at the next drain) when everything the key needs is cached.
  virtual std::shared_ptr<CatalogueOperation> downloadDependencies(std::string key) = 0;
  // Replaces every open scene of `world` with the scene the key names, downloading what it needs first where
  // it is not cached. With releaseOnUnload, the bundles it opened for the scene close once that scene is
  // gone.
  virtual std::shared_ptr<CatalogueOperation> loadScene(engine::World& world, std::string key,
                                                        bool releaseOnUnload) = 0;
};

}  // namespace services
