/*
 * Keeps the outcome of a catalogue operation behind one mutex and hands completion calls to the
 * main thread's queue. The first ending wins, and each posted call holds a shared pointer, so the
 * operation must be owned by one and lives until its calls have run.
 */
#include "services/catalogue/content_catalogue.h"

namespace services {

CatalogueStatus CatalogueOperation::status() const {
  std::lock_guard lock(mutex_);
  return released_ ? CatalogueStatus::None : status_;
}

std::string CatalogueOperation::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

// Tests `status_` rather than status(), so a released operation still calls back.
void CatalogueOperation::onCompleted(Completion fn) {
  {
    std::lock_guard lock(mutex_);
    if (status_ == CatalogueStatus::None) {
      completions_.push_back(std::move(fn));
      return;
    }
  }
  mainThread_.post([self = shared_from_this(), fn = std::move(fn)] { fn(*self); });
}

void CatalogueOperation::release() {
  std::lock_guard lock(mutex_);
  released_ = true;
  dropResult();
}

bool CatalogueOperation::succeed() {
  return finish(CatalogueStatus::Succeeded, {});
}

bool CatalogueOperation::fail(std::string error) {
  return finish(CatalogueStatus::Failed, std::move(error));
}

bool CatalogueOperation::finish(CatalogueStatus status, std::string error) {
  std::vector<Completion> completions;
  {
    std::lock_guard lock(mutex_);
    if (status_ != CatalogueStatus::None) return false;
    status_ = status;
    error_ = std::move(error);
    // Taken under the same lock that sets the status: a call being added meanwhile lands either in
    // this list or in the queue, never in both or neither.
    completions.swap(completions_);
  }
  markDone();
  for (auto& fn : completions)
    mainThread_.post([self = shared_from_this(), fn = std::move(fn)] { fn(*self); });
  return true;
}

std::optional<std::vector<std::string>> CatalogueCheck::result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

void CatalogueCheck::setResult(std::vector<std::string> names) {
  std::lock_guard lock(mutex_);
  result_ = std::move(names);
}

// Runs with `mutex_` already held by release(); locking it here again would deadlock.
void CatalogueCheck::dropResult() {
  result_.reset();
}

}  // namespace services
