#pragma once
// The tree database the game runs with by default: one SQLite file in the cloud directory, shared by every
// device (data directory) that uses that cloud directory. Each node value is stored as one row per leaf, and
// each write is one transaction in a write-ahead log with full sync, so a process killed in the middle of a
// write leaves the old record or the new one, never a mix.
#include <filesystem>
#include <memory>

#include "services/database/access_rules.h"
#include "services/database/tree_database.h"
#include "services/service_thread.h"

namespace services {

class SqliteConnection;

class EmbeddedTreeDatabase : public TreeDatabase {
 public:
  struct Options {
    std::filesystem::path cloudDir;
    // Nobody is ever signed in when empty.
    CurrentUserId currentUserId;
    // Lets the root settings keys be written; for the operator's tool only, never the game.
    bool operatorMode = false;
  };

  explicit EmbeddedTreeDatabase(Options options);
  ~EmbeddedTreeDatabase() override;

  Task<Snapshot> get(const DatabaseRef& ref) override;
  Task<Unit> set(const DatabaseRef& ref, Value value) override;

 private:
  std::optional<std::string> signedInUser() const;
  // Worker thread only.
  SqliteConnection& storage();

  const Options options_;
  const AccessRules rules_;
  std::unique_ptr<SqliteConnection> db_;
  ServiceThread thread_;  // last: stops before the members its jobs use go away
};

}  // namespace services
