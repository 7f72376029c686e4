#pragma once
// The tree database for tests: an in-memory tree, and every call waits as a pending completion until the test
// releases it (as the real database would answer at that moment, with a failure text, or as cancelled),
// oldest first. The access rules of the real database apply when asked for, and a path can be scripted to
// fail.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/database/access_rules.h"
#include "services/database/tree_database.h"
#include "services/pending_completions.h"

namespace services {

class FakeTreeDatabase : public TreeDatabase {
 public:
  struct Options {
    bool enforceRules = false;
    // For the rules: the signed-in user, asked at every call.
    CurrentUserId currentUserId;
    bool operatorMode = false;
    // Completions come from a worker thread of the fake instead of the thread that releases them.
    bool deliverOnWorker = false;
  };

  FakeTreeDatabase() : FakeTreeDatabase(Options{}) {}
  explicit FakeTreeDatabase(Options options);

  Task<Snapshot> get(const DatabaseRef& ref) override;
  Task<Unit> set(const DatabaseRef& ref, Value value) override;

  // Stores a value at once, past the rules and the queue; path "" is the root. False for a malformed path.
  bool put(std::string_view path, const Value& value);
  // What is stored now, past the rules and the queue.
  Snapshot peek(std::string_view path) const;
  // Calls on exactly this path ("users/u1/savedPrefs") fail with error when released, until cleared.
  void failPath(std::string_view path, std::string error);
  void clearFailures();

  std::size_t pendingCount() const { return pending_.size(); }
  // Oldest first, e.g. "get websiteURL", "set users/u1/savedPrefs".
  std::vector<std::string> pendingCalls() const { return pending_.descriptions(); }
  bool releaseNext() { return pending_.releaseNext(); }
  bool failNext(std::string error) { return pending_.failNext(std::move(error)); }
  bool cancelNext() { return pending_.cancelNext(); }
  std::size_t releaseAll() { return pending_.releaseAll(); }
  void waitDelivered() { pending_.waitDelivered(); }

 private:
  std::optional<std::string> signedInUser() const;
  // The failure a released call on ref meets before it touches the tree, if any.
  std::optional<std::string> refusal(DatabaseAccess access, const DatabaseRef& ref,
                                     const std::optional<std::string>& userId) const;

  const Options options_;
  const AccessRules rules_;
  mutable std::mutex mutex_;
  Value root_;
  std::map<std::string, std::string> failures_;
  PendingCompletions pending_;  // last: cancels what is left while the state above still exists
};

}  // namespace services
