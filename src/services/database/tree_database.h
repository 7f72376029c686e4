#pragma once
// The hosted tree database the game keeps its cloud copy and its remote settings in. A DatabaseRef names a
// node by its path from the root; reads and writes return tasks that complete on the database's own thread.
// Every call is checked against the access rules with the user signed in at the time of the call.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/database/snapshot.h"
#include "services/database/value.h"
#include "services/task.h"

namespace services {

class TreeDatabase;

// The signed-in user's id, asked at every call; none while nobody is signed in.
using CurrentUserId = std::function<std::optional<std::string>()>;

// A node's address. It holds a plain pointer to its database, which must outlive it.
class DatabaseRef {
 public:
  // Bound to no database: get and set fail.
  DatabaseRef() = default;

  // "a", or a path "a/b/c" below this node. A malformed path gives a reference whose get and set fail with
  // the reason.
  DatabaseRef child(std::string_view path) const;
  Task<Snapshot> get() const;
  // Replaces the whole node; a map writes the node's children, none (or an empty map) removes the node.
  Task<Unit> set(Value value) const;

  const std::vector<std::string>& segments() const { return segments_; }
  std::string path() const;
  // The last segment; "" for the root.
  std::string key() const { return segments_.empty() ? std::string() : segments_.back(); }
  // Empty unless a path given to child() was malformed.
  const std::string& error() const { return error_; }

 private:
  friend class TreeDatabase;
  explicit DatabaseRef(TreeDatabase* db) : db_(db) {}

  TreeDatabase* db_ = nullptr;
  std::vector<std::string> segments_;
  std::string error_;
};

class TreeDatabase {
 public:
  virtual ~TreeDatabase() = default;

  DatabaseRef root() { return DatabaseRef(this); }

  // What DatabaseRef::get and set call; ref.error() is set when its path was malformed.
  virtual Task<Snapshot> get(const DatabaseRef& ref) = 0;
  virtual Task<Unit> set(const DatabaseRef& ref, Value value) = 0;
};

}  // namespace services
