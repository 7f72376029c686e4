#pragma once
// A content catalogue for tests: the test scripts the update check and each key's download, and decides
// when running operations move on. Every step() hands each running operation its next scripted progress
// value, or ends it once none is left. A scene opened by key is the world's scene of the name the test gave
// the key, opened at once.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/catalogue/content_catalogue.h"

namespace services {

class FakeContentCatalogue : public ContentCatalogue {
 public:
  struct Check {
    CatalogueStatus status = CatalogueStatus::Succeeded;
    std::optional<std::vector<std::string>> list = std::vector<std::string>{};
    std::string error;
  };
  struct Download {
    std::vector<float> progressSteps;
    bool succeeds = true;
    // Ended already when it starts (still delivered at the next drain).
    bool doneAtStart = false;
  };

  explicit FakeContentCatalogue(engine::MainThreadQueue& mainThread) : mainThread_(mainThread) {}

  void answerCheck(Check check) { check_ = std::move(check); }
  // A key without a script fails its download.
  void scriptDownload(std::string key, Download download) {
    downloads_[std::move(key)] = std::move(download);
  }
  void sceneForKey(std::string key, std::string scene) { scenes_[std::move(key)] = std::move(scene); }

  void setProperty(std::string name, std::string value) override;
  std::shared_ptr<CatalogueCheck> checkForUpdates() override;
  std::shared_ptr<CatalogueOperation> downloadDependencies(std::string key) override;
  std::shared_ptr<CatalogueOperation> loadScene(engine::World& world, std::string key,
                                                bool releaseOnUnload) override;

  // Returns how many operations ended in this step.
  size_t step();

  // Every call so far, in order: "property NAME=VALUE", "check", "download KEY", "scene KEY".
  const std::vector<std::string>& calls() const { return calls_; }
  size_t running() const { return running_.size(); }

 private:
  struct Running {
    std::shared_ptr<CatalogueOperation> op;
    std::vector<float> steps;
    bool succeeds;
  };

  engine::MainThreadQueue& mainThread_;
  Check check_;
  std::map<std::string, Download> downloads_;
  std::map<std::string, std::string> scenes_;
  std::vector<Running> running_;
  std::vector<std::string> calls_;
};

}  // namespace services
