/*
 * Builds node references and forwards their reads and writes to the bound database; an unbound
 * reference fails here, while a path error travels inside the reference to the database.
 */
#include "services/database/tree_database.h"

#include "services/database/database_path.h"

namespace services {

namespace {
constexpr const char* kUnbound = "The database reference is not bound to a database.";
}

DatabaseRef DatabaseRef::child(std::string_view path) const {
  DatabaseRef out = *this;
  // The first error sticks: further child() calls keep its text and append nothing.
  if (out.error_.empty()) {
    if (auto error = appendDatabasePath(out.segments_, path)) out.error_ = *error;
  }
  return out;
}

Task<Snapshot> DatabaseRef::get() const {
  if (!db_) return Task<Snapshot>::failedWith(kUnbound);
  return db_->get(*this);
}

Task<Unit> DatabaseRef::set(Value value) const {
  if (!db_) return Task<Unit>::failedWith(kUnbound);
  return db_->set(*this, std::move(value));
}

std::string DatabaseRef::path() const {
  return joinDatabasePath(segments_);
}

}  // namespace services
