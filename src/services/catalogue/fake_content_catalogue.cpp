#include "services/catalogue/fake_content_catalogue.h"

#include <algorithm>

#include "engine/world.h"

namespace services {

void FakeContentCatalogue::setProperty(std::string name, std::string value) {
  calls_.push_back("property " + name + "=" + value);
}

std::shared_ptr<CatalogueCheck> FakeContentCatalogue::checkForUpdates() {
  calls_.push_back("check");
  auto check = std::make_shared<CatalogueCheck>(mainThread_);
  // Ends at the next step like any running operation; its answer is read then.
  running_.push_back({check, {}, check_.status == CatalogueStatus::Succeeded});
  return check;
}

std::shared_ptr<CatalogueOperation> FakeContentCatalogue::downloadDependencies(std::string key) {
  calls_.push_back("download " + key);
  auto op = std::make_shared<CatalogueOperation>(mainThread_);
  auto it = downloads_.find(key);
  // A key without a script gets one that fails.
  Download script = it == downloads_.end() ? Download{.succeeds = false} : it->second;
  if (script.doneAtStart) {
    script.succeeds ? op->succeed() : op->fail("scripted failure");
  } else {
    running_.push_back({op, script.progressSteps, script.succeeds});
  }
  return op;
}

std::shared_ptr<CatalogueOperation> FakeContentCatalogue::loadScene(engine::World& world, std::string key,
                                                                    bool releaseOnUnload) {
  calls_.push_back("scene " + key + (releaseOnUnload ? "" : " (kept)"));
  auto op = std::make_shared<CatalogueOperation>(mainThread_);
  auto it = scenes_.find(key);
  // The world is asked only when the key has a scripted scene; a missing script and a refused load
  // end in the same error.
  if (it != scenes_.end() && world.loadScene(it->second)) {
    op->succeed();
  } else {
    op->fail("no scene for " + key);
  }
  return op;
}

size_t FakeContentCatalogue::step() {
  size_t ended = 0;
  std::vector<Running> still;
  // Emptied first, so that an operation started while this loop runs waits for the next step and
  // does not disturb the iteration.
  auto now = std::move(running_);
  running_.clear();
  for (auto& r : now) {
    if (!r.steps.empty()) {
      r.op->reportProgress(r.steps.front());
      r.steps.erase(r.steps.begin());
      still.push_back(std::move(r));
      continue;
    }
    if (auto* check = dynamic_cast<CatalogueCheck*>(r.op.get())) {
      // Set before succeed(), so whoever sees the success also finds the list. Without a scripted
      // list the check succeeds with no result.
      if (check_.status == CatalogueStatus::Succeeded && check_.list) check->setResult(*check_.list);
      if (check_.status == CatalogueStatus::Succeeded) {
        check->succeed();
      } else {
        check->fail(check_.error.empty() ? "scripted failure" : check_.error);
      }
    } else {
      r.succeeds ? r.op->succeed() : r.op->fail("scripted failure");
    }
    ++ended;
  }
  for (auto& r : running_) still.push_back(std::move(r));
  running_ = std::move(still);
  return ended;
}

}  // namespace services
